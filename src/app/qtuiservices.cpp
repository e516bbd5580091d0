#include "qtuiservices.h"

#include "databaselogindialog.h"
#include "firstoperatordialog.h"
#include "data/dmacbr.h"
#include "errorwindow.h"
#include "frmalerta.h"
#include "frmaviso.h"
#include "mainform.h"
#include "common/pickers/pickerdialogs.h"

#include <QApplication>

namespace zop {

namespace {

// The window a dialog is centred on: the active one (a screen over the
// menu), else the main form.
QWidget* dialogParent()
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

} // namespace

void QtUiServices::beep()
{
    QApplication::beep();
}

bool QtUiServices::alerta(const QString& message, int kind)
{
    return showAlert(message, kind, dialogParent());
}

void QtUiServices::showError(const QString& text)
{
    ErrorWindow window(text, dialogParent());
    window.exec();
}

std::unique_ptr<Notice> QtUiServices::openNotice(const QString& aviso, const QString& avisar,
                                                 const QString& avisar1)
{
    return openAviso(aviso, avisar, avisar1, dialogParent());
}

std::optional<DatabaseLogin> QtUiServices::databaseLogin(const DatabaseLogin& proposed)
{
    DatabaseLoginDialog dialog(proposed, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.login();
}

std::optional<NewOperator> QtUiServices::firstOperator()
{
    FirstOperatorDialog dialog(dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.newOperator();
}

QString QtUiServices::chooseFile(const QString& current, const QString& filter)
{
    return runFilePicker(*this, dmacbr().Selecionar_arquivo_abrir(), current, filter);
}

QString QtUiServices::chooseFolder(const QString& current)
{
    return runFolderPicker(*this, current, dialogParent());
}

QString QtUiServices::choosePrinter()
{
    return runPrinterPicker(*this, dialogParent());
}

int QtUiServices::execModal(QDialog& dialog)
{
    return dialog.exec();
}

void QtUiServices::processEvents()
{
    QApplication::processEvents();
}

} // namespace zop
