#pragma once

#include "common/uiservices.h"

namespace zop {

// The program's real windows behind the UI services: the alert, the notice,
// the error window, the database login and the pickers, each centred on the
// main window.
class QtUiServices : public UiServices {
public:
    QtUiServices() = default;

    void beep() override;
    bool alerta(const QString& message, int kind) override;
    void showError(const QString& text) override;
    std::unique_ptr<Notice> openNotice(const QString& aviso, const QString& avisar,
                                       const QString& avisar1) override;
    std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin& proposed) override;
    std::optional<NewOperator> firstOperator() override;
    QString chooseFile(const QString& current, const QString& filter) override;
    QString chooseFolder(const QString& current) override;
    QString choosePrinter() override;
    int execModal(QDialog& dialog) override;
    void processEvents() override;
};

} // namespace zop
