#pragma once

#include <QString>
#include <memory>
#include <optional>

class QDialog;

namespace zop {

// A progress window that a long task writes into. The task asks cancelled()
// between its steps; once the operator has closed the window the task stops
// and the handle's setters do nothing.
class Notice {
public:
    virtual ~Notice() = default;
    virtual void setAviso(const QString& text) = 0;
    virtual void setAvisar(const QString& text) = 0;
    virtual void setAvisar1(const QString& text) = 0;
    virtual bool cancelled() const = 0;
    virtual void close() = 0;
};

// The first operator of a new shop's database.
struct NewOperator {
    QString code;
    QString name;
    QString password;
};

struct DatabaseLogin {
    QString database;
    QString user;
    QString password;
};

// Everything through which the program talks to the operator outside a
// screen's own controls. Screens and the data layer reach dialogs, pickers
// and alerts only through ui(); tests install scripted answers instead.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void beep() = 0;
    // Kind 0 acknowledges a message; kinds 1 and 2 ask yes/no. True only
    // when the operator chose "ENTER - Ok".
    virtual bool alerta(const QString& message, int kind) = 0;
    // The top-level error window: shows an unexpected failure's own text.
    virtual void showError(const QString& text) = 0;
    virtual std::unique_ptr<Notice> openNotice(const QString& aviso, const QString& avisar,
                                               const QString& avisar1) = 0;
    // The "Database Login" dialog of a refused server login; nullopt when cancelled.
    virtual std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin& proposed) = 0;
    // Code, name and password (typed twice, masked) of the first operator
    // of a new database; nullopt when cancelled.
    virtual std::optional<NewOperator> firstOperator() = 0;

    // Pickers: each returns what the operator chose, following the rules of
    // the common functions that call them (cancel answers are theirs).
    virtual QString chooseFile(const QString& current, const QString& filter) = 0;
    // buscapasta's answer: the chosen folder, "" for "ESC - Cancelar",
    // the given folder for the close box.
    virtual QString chooseFolder(const QString& current) = 0;
    virtual QString choosePrinter() = 0; // device name as listed, empty when none

    // Shows a dialog modally and returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
    // Lets pending window messages be processed (long tasks on the UI thread).
    virtual void processEvents() = 0;
};

// The services in use. The program installs the real windows at start;
// tests install scripted ones. Not owned.
UiServices& ui();
void setUi(UiServices* services);

// Beeps, then shows the message to acknowledge (alerta kind 0).
void say(const QString& message);
// Beeps, then asks yes/no (alerta kind 1); true when the operator confirms.
bool ask(const QString& question);

} // namespace zop
