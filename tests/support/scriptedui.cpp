#include "scriptedui.h"

#include <QCoreApplication>

namespace zop::test {

namespace {

class ScriptedNotice : public Notice {
public:
    explicit ScriptedNotice(ScriptedUi& owner) : owner_(owner) {}
    ~ScriptedNotice() override { close(); }

    void setAviso(const QString& t) override { write(t); }
    void setAvisar(const QString& t) override { write(t); }
    void setAvisar1(const QString& t) override { write(t); }
    bool cancelled() const override { return cancelled_; }
    void close() override
    {
        if (open_) {
            open_ = false;
            --owner_.noticesOpen;
        }
    }

private:
    void write(const QString& t)
    {
        if (!open_)
            return;
        owner_.noticeTexts << t;
        if (owner_.cancelNoticeAfter >= 0 && ++writes_ >= owner_.cancelNoticeAfter) {
            cancelled_ = true;
            close();
        }
    }

    ScriptedUi& owner_;
    bool open_ = true;
    bool cancelled_ = false;
    int writes_ = 0;
};

} // namespace

bool ScriptedUi::alerta(const QString& message, int kind)
{
    alerts.append({message, kind});
    if (onAlert)
        onAlert(alerts.last());
    return alertAnswers.isEmpty() ? false : alertAnswers.dequeue();
}

std::unique_ptr<Notice> ScriptedUi::openNotice(const QString& aviso, const QString& avisar,
                                               const QString& avisar1)
{
    ++noticesOpened;
    ++noticesOpen;
    auto n = std::make_unique<ScriptedNotice>(*this);
    noticeTexts << aviso << avisar << avisar1;
    return n;
}

std::optional<DatabaseLogin> ScriptedUi::databaseLogin(const DatabaseLogin& proposed)
{
    loginsProposed << proposed;
    return loginAnswers.isEmpty() ? std::nullopt : loginAnswers.dequeue();
}

QString ScriptedUi::chooseFile(const QString& current, const QString& filter)
{
    fileFilters << filter;
    return fileAnswers.isEmpty() ? current : fileAnswers.dequeue();
}

QString ScriptedUi::chooseFolder(const QString& current)
{
    return folderAnswers.isEmpty() ? current : folderAnswers.dequeue();
}

QString ScriptedUi::choosePrinter()
{
    return printerAnswers.isEmpty() ? QString() : printerAnswers.dequeue();
}

int ScriptedUi::execModal(QDialog& dialog)
{
    modalTitles << dialog.windowTitle();
    if (modalHandlers.isEmpty())
        return QDialog::Rejected;
    auto handler = modalHandlers.dequeue();
    dialog.show();
    handler(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
}

void ScriptedUi::processEvents()
{
    QCoreApplication::processEvents();
}

QStringList ScriptedUi::alertMessages() const
{
    QStringList list;
    for (const auto& a : alerts)
        list << a.message;
    return list;
}

} // namespace zop::test
