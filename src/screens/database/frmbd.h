#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmbd;
}

namespace zop::screens {

// Where this terminal finds the system database: a folder, or a database
// server found by scanning the local network. It opens without connecting
// and without asking for an operator, so a broken location can be repaired;
// what is saved takes effect at the next guarded menu button.
class Tfrmbd : public Screen {
    Q_OBJECT
public:
    explicit Tfrmbd(QWidget* parent = nullptr);
    ~Tfrmbd() override;

protected:
    void load() override;

private:
    void save();
    void searchServer();

    std::unique_ptr<Ui::Tfrmbd> ui_;
    DatasetStore path_;
};

} // namespace zop::screens
