#pragma once

#include "common/uiservices.h"

#include <QString>
#include <QTextStream>

namespace zop::tools {

// A command has nobody to answer the data module's questions: each is
// refused (no database is made, no login typed, nothing written over) and
// its text goes to the error output.
class ConsoleUi : public UiServices {
public:
    ConsoleUi() { setUi(this); }
    ~ConsoleUi() override { setUi(nullptr); }
    ConsoleUi(const ConsoleUi&) = delete;
    ConsoleUi& operator=(const ConsoleUi&) = delete;
    void beep() override {}
    bool alerta(const QString& message, int) override
    {
        QTextStream(stderr) << message << Qt::endl;
        return false;
    }
    void showError(const QString& text) override { QTextStream(stderr) << text << Qt::endl; }
    std::unique_ptr<Notice> openNotice(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin&) override { return std::nullopt; }
    std::optional<NewOperator> firstOperator() override { return std::nullopt; }
    QString chooseFile(const QString& current, const QString&) override { return current; }
    QString chooseFolder(const QString& current) override { return current; }
    QString choosePrinter() override { return {}; }
    int execModal(QDialog&) override { return 0; }
    void processEvents() override {}
};

// The exit code of a sub-command called with arguments it does not take.
inline constexpr int badArguments = 2;

// One line from standard input, without echo when it is a terminal.
QString readSecret(const QString& prompt);

} // namespace zop::tools
