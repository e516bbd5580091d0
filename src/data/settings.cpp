#include "settings.h"

#include "common/certificates/certificatestore.h"
#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace zop {

namespace {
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

namespace {

// Every built-in secret, with the value it had before it became a setting.
struct Known {
    const char* key;
    const char* defaultValue;
};
constexpr Known knownSettings[] = {
    {"senhas/tabela1", "wubqazt@80923661158"},
    {"senhas/tabela2", "mrv@80923661158"},
    {"senhas/servidor_padrao", "718"},
};

// A known setting's value, its default written back when missing.
QString known(const AppSettings& settings, const char* key)
{
    for (const Known& k : knownSettings)
        if (qstrcmp(k.key, key) == 0)
            return settings.value(QLatin1String(k.key), QString::fromUtf8(k.defaultValue));
    return {};
}

} // namespace

AppSettings::AppSettings(const QString& folder)
    : file_(QDir(folder).filePath(QStringLiteral("configsistema.ini")))
{
    createPrivateFile(file_);
    // Written out at once, so an installer finds every setting in the file.
    for (const Known& k : knownSettings)
        value(QLatin1String(k.key), QString::fromUtf8(k.defaultValue));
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
    return known(*this, "senhas/tabela1");
}

QString AppSettings::tablePassword2() const
{
    return known(*this, "senhas/tabela2");
}

QString AppSettings::defaultServerPassword() const
{
    return known(*this, "senhas/servidor_padrao");
}

QString AppSettings::certificateDatabaseFolder() const
{
    return value(QStringLiteral("Certificados/PastaNSS"), defaultCertificateDatabaseFolder());
}

} // namespace zop
