#pragma once

#include "common/uiservices.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace zop::test {

// UI services that answer from scripts and record what was shown, so a test
// never waits on a modal loop. Unscripted questions get a neutral answer
// (alerts: false; pickers: the current value; login: cancel).
class ScriptedUi : public UiServices {
public:
    struct Alert {
        QString message;
        int kind;
    };

    ScriptedUi() { setUi(this); }
    ~ScriptedUi() override { setUi(nullptr); }

    // Scripts, consumed in order.
    QQueue<bool> alertAnswers;
    QQueue<std::optional<DatabaseLogin>> loginAnswers;
    QQueue<std::optional<NewOperator>> operatorAnswers;
    QQueue<QString> fileAnswers;
    QQueue<QString> folderAnswers;
    QQueue<QString> printerAnswers;
    // Runs instead of a modal loop: the dialog is shown (not modal), the
    // handler works it like an operator and execModal returns its result.
    QQueue<std::function<void(QDialog&)>> modalHandlers;
    // Runs when an alert is shown, before it is answered (what was written by then).
    std::function<void(const Alert&)> onAlert;
    // Closes a notice from the operator's side after this many text changes (-1: never).
    int cancelNoticeAfter = -1;

    // Records.
    int beeps = 0;
    QList<Alert> alerts;
    QStringList errors;
    QList<DatabaseLogin> loginsProposed;
    QStringList noticeTexts; // every text written into a notice, in order
    int noticesOpened = 0;
    int noticesOpen = 0;
    QStringList modalTitles;
    QStringList fileFilters; // the filter of every file picker opened, in order

    void beep() override { ++beeps; }
    bool alerta(const QString& message, int kind) override;
    void showError(const QString& text) override { errors << text; }
    std::unique_ptr<Notice> openNotice(const QString& aviso, const QString& avisar,
                                       const QString& avisar1) override;
    std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin& proposed) override;
    std::optional<NewOperator> firstOperator() override
    {
        return operatorAnswers.isEmpty() ? std::nullopt : operatorAnswers.dequeue();
    }
    QString chooseFile(const QString& current, const QString& filter) override;
    QString chooseFolder(const QString& current) override;
    QString choosePrinter() override;
    int execModal(QDialog& dialog) override;
    void processEvents() override;

    QStringList alertMessages() const;
};

} // namespace zop::test
