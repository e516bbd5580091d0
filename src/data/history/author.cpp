#include "author.h"

#include <QDir>
#include <QSysInfo>

namespace zop::history {

namespace {

db::Database* terminal = nullptr;
QString folder;
QString login;
bool withoutLogin = false;

} // namespace

void setTerminal(db::Database* database, const QString& workingFolder)
{
    terminal = database;
    folder = QDir::toNativeSeparators(QDir(workingFolder).absolutePath());
}

db::Database* terminalDatabase()
{
    return terminal;
}

void setLogin(const QString& code)
{
    login = code;
}

QString systemUser()
{
    for (const char* name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    return QStringLiteral("?");
}

Author currentAuthor()
{
    return {folder, QSysInfo::machineHostName(), withoutLogin || login.isEmpty() ? systemUser() : login};
}

Acting::Acting(bool loggedIn) : before_(withoutLogin)
{
    withoutLogin = !loggedIn;
}

Acting::~Acting()
{
    withoutLogin = before_;
}

} // namespace zop::history
