#pragma once

#include "screens/framework/screen.h"
#include "data/connectiontest.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmbd;
}

namespace zop::screens {

// Where this terminal finds the system database: a folder, or a database
// server found by scanning the local network. It opens without connecting
// and without asking for an operator, so a broken location can be repaired;
// what is saved takes effect at the next guarded menu button. "Testar
// conexão" tries what the boxes hold, saving nothing; a server location is
// tried before it is saved, and one that fails is saved only when the
// operator says so.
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
    void testConnection();
    // Connects with what the boxes hold, off the window's thread.
    db::ConnectionReport testLocation() const;

    std::unique_ptr<Ui::Tfrmbd> ui_;
    DatasetStore path_;
};

} // namespace zop::screens
