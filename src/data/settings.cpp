#include "settings.h"

#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace zop {

namespace {
AppSettings* current = nullptr;
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

void createPrivateFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Não foi possível criar %1: %2").arg(fileName, f.errorString()));
        f.close();
    }
    f.setPermissions(ownerOnly);
}

AppSettings::AppSettings(const QString& folder)
    : file_(QDir(folder).filePath(QStringLiteral("configsistema.ini")))
{
    createPrivateFile(file_);
}

QString AppSettings::value(const QString& key, const QString& defaultValue) const
{
    QSettings ini(file_, QSettings::IniFormat);
    if (ini.contains(key))
        return ini.value(key).toString();
    ini.setValue(key, defaultValue);
    ini.sync();
    QFile::setPermissions(file_, ownerOnly);
    return defaultValue;
}

QString AppSettings::tablePassword1() const
{
    return value(QStringLiteral("senhas/tabela1"), QStringLiteral("wubqazt@80923661158"));
}

QString AppSettings::tablePassword2() const
{
    return value(QStringLiteral("senhas/tabela2"), QStringLiteral("mrv@80923661158"));
}

QString AppSettings::defaultServerPassword() const
{
    return value(QStringLiteral("senhas/servidor_padrao"), QStringLiteral("718"));
}

AppSettings& settings()
{
    if (!current)
        throw Error(QStringLiteral("As configurações do programa não foram carregadas."));
    return *current;
}

void setSettings(AppSettings* s)
{
    current = s;
}

} // namespace zop
