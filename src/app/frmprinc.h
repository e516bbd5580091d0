#pragma once

#include "mainform.h"
#include "screens/registry.h"

#include <QWidget>

class QPushButton;

namespace zop {

using screens::MenuButton;

// The buttons, in their order on the menu ("ESC - Fechar" follows them),
// as the screens they open declare them.
QList<MenuButton> menuButtons();

// The main menu. Closing it ends the program.
class Tfrmprinc : public MainForm {
    Q_OBJECT
public:
    explicit Tfrmprinc(QWidget* parent = nullptr);
    ~Tfrmprinc() override;

    QPushButton* button(const QString& control) const;

    // "Configuração do sistema - v. " and the program's four-part version.
    static QString versionCaption();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool formKeyDown(int key);
};

// The menu while it exists (nullptr otherwise).
Tfrmprinc* frmprinc();

} // namespace zop
