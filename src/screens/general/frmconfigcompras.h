#pragma once

#include "screens/framework/screen.h"
#include "screens/framework/store.h"

#include <memory>

namespace Ui {
class Tfrmconfigcompras;
}

namespace zop::screens {

// How the purchases module of the suite updates the product register, for
// the whole shop (`confignf`). Locked at each opening until the database
// administrator's code is typed.
class Tfrmconfigcompras : public Screen {
    Q_OBJECT
public:
    explicit Tfrmconfigcompras(QWidget* parent = nullptr);
    ~Tfrmconfigcompras() override;

    bool locked() const { return locked_; }

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkCode();
    void liberaacesso();
    void placeMarginInGap();
    void centreOnScreen();

    std::unique_ptr<Ui::Tfrmconfigcompras> ui_;
    DatasetStore confignf_;
    bool locked_ = true;
};

// Whether a typed code is one of the two administrator codes: the capitals
// of the table passwords of the program's settings. An empty code never is.
bool isAdministratorCode(const QString& typed);

} // namespace zop::screens
