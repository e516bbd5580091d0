#include "settings.h"

#include "common/certificates/certificatestore.h"
#include "common/errors.h"
#include "common/newfile.h"
#include "common/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zop {

namespace {

QString writeProblem(const QString& file)
{
    return QStringLiteral("Não foi possível gravar %1; as configurações padrão serão usadas.")
        .arg(QDir::toNativeSeparators(file));
}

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

// The file holds a few settings; anything larger is not this file.
constexpr qint64 maxSettingsFileBytes = 1024 * 1024;

} // namespace

QString AppSettings::unusableReason() const
{
    const FileBytes read = readRegularFile(file_, maxSettingsFileBytes);
    if (read.status != FileBytes::Status::Refused)
        return {};
    return QStringLiteral("%1 As configurações padrão serão usadas.").arg(fileReadFailure(file_, read.why));
}

AppSettings::AppSettings(const QString& folder)
    : file_(QDir(folder).filePath(QStringLiteral("configsistema.ini")))
{
    try {
        createFileOnce(file_, ownerOnly);
    } catch (const Error& e) {
        problem_ = e.text();
        return;
    }
    // A FIFO, a device or a huge file is neither read nor written.
    problem_ = unusableReason();
    if (!problem_.isEmpty())
        return;
    // Written out at once, so an installer finds every setting in the file:
    // one write for all that is missing, none when nothing is.
    QSettings ini(file_, QSettings::IniFormat);
    bool added = false;
    for (const Known& k : knownSettings)
        if (!ini.contains(QLatin1String(k.key))) {
            ini.setValue(QLatin1String(k.key), QString::fromUtf8(k.defaultValue));
            added = true;
        }
    if (added) {
        ini.sync();
        if (ini.status() != QSettings::NoError)
            problem_ = writeProblem(file_);
    }
}

QString AppSettings::value(const QString& key, const QString& defaultValue) const
{
    if (!unusableReason().isEmpty())
        return defaultValue;
    QSettings ini(file_, QSettings::IniFormat);
    if (ini.contains(key))
        return ini.value(key).toString();
    ini.setValue(key, defaultValue);
    ini.sync();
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

QString AppSettings::sefazRootsFolder() const
{
    return value(QStringLiteral("SEFAZ/PastaRaizes"),
                 QFileInfo(file_).absoluteDir().filePath(QStringLiteral("raizes-icp-brasil")));
}

QString AppSettings::sefazStatusOverride(const QString& uf) const
{
    if (!unusableReason().isEmpty())
        return {};
    // Read only: an absent key is the usual case and is not written.
    const QSettings ini(file_, QSettings::IniFormat);
    return ini.value(QStringLiteral("SEFAZ/StatusServico_%1").arg(uf.trimmed().toUpper())).toString().trimmed();
}

} // namespace zop
