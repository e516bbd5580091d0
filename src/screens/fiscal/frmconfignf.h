#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmconfignf;
}

namespace zop::screens {

// The transmission settings of the fiscal web-service client: the record
// that dmacbr keeps in memory and in "confnf.xml". The screen binds no keys.
class Tfrmconfignf : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfignf(QWidget* parent = nullptr);
    ~Tfrmconfignf() override;


protected:
    void load() override;

private:
    void save();
    void restoreDefaults();

    std::unique_ptr<Ui::Tfrmconfignf> ui_;
    MemoryStore settings_;
    const Binder& libraries_;
    const Binder& tls_;
    const Binder& timings_;
};

} // namespace zop::screens
