#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmconfigtef;
}

namespace zop::screens {

// How this terminal uses TEF through Pay Go; every value is a field of `path`.
class Tfrmconfigtef : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfigtef(QWidget* parent = nullptr);
    ~Tfrmconfigtef() override;

protected:
    void load() override;

private:
    std::unique_ptr<Ui::Tfrmconfigtef> ui_;
    DatasetStore path_;
};

} // namespace zop::screens
