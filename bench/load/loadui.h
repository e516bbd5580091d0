#pragma once

#include "common/uiservices.h"

#include <QStringList>

namespace zop::load {

// The operator of a load terminal: every question is answered "Cancelar"
// (see what is stored, then type the change again), and what the program
// said since the last clear() is kept for the terminal to judge.
class LoadUi : public UiServices {
public:
    LoadUi() { setUi(this); }
    ~LoadUi() override { setUi(nullptr); }
    LoadUi(const LoadUi&) = delete;
    LoadUi& operator=(const LoadUi&) = delete;

    void clear()
    {
        questions.clear();
        messages.clear();
        errors.clear();
    }

    QStringList questions; // yes/no questions asked
    QStringList messages;  // messages to acknowledge
    QStringList errors;    // the error window's texts

    void beep() override {}
    bool alerta(const QString& message, int kind) override
    {
        (kind == 0 ? messages : questions) << message;
        return false;
    }
    void showError(const QString& text) override { errors << text; }
    std::unique_ptr<Notice> openNotice(const QString&, const QString&, const QString&) override { return nullptr; }
    std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin&) override { return std::nullopt; }
    std::optional<NewOperator> firstOperator() override { return std::nullopt; }
    QString chooseFile(const QString& current, const QString&) override { return current; }
    QString chooseFolder(const QString& current) override { return current; }
    QString choosePrinter() override { return {}; }
    int execModal(QDialog&) override { return 0; }
    void processEvents() override {}
};

} // namespace zop::load
