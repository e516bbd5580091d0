#pragma once

#include <QString>
#include <QWidget>

namespace zop {

// The main form as the dialogs under it see it: the window they are centred
// on, and where the operator of the last authorization is kept. The menu
// (Tfrmprinc) is one; the dialogs need not know the menu.
class MainForm : public QWidget {
public:
    using QWidget::QWidget;
    ~MainForm() override;

    int quem = 0;     // operator of the last authorization dialog, 0 when refused
    QString nomequem; // that operator's name, "" when refused

protected:
    // The main form from now on; it stops being one when destroyed.
    void becomeMainForm();
};

// The main form while it exists (nullptr otherwise).
MainForm* mainForm();
QWidget* mainWindow();

} // namespace zop
