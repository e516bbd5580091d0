/*
 * Makes keys, certificates, PKCS#12 files and NSS databases by running openssl, certutil and
 * pk12util inside one folder. Each step chains write() and run() with &&, so the first failure
 * ends it and later commands never see half-made input. The steps share state through files:
 * makeAuthority must come before makeCertificate and issueServerCertificate, which sign with its
 * ac.cnf, ac.key and index.txt. The exports and imports then need the files of a certificate
 * already made, and the imports also a database from createDatabase.
 */
#include "certificatefactory.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace zop::test {

namespace {

// The moment is turned to UTC first because the closing Z declares it so: 21:00 at UTC-3 is
// written as 000000Z of the next day.
QString opensslTime(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + u'Z';
}

// The relative paths hold because run() starts openssl in folder_. Only commonName is demanded, so
// the server request with nothing but a CN can be signed too. unique_subject = no lets several
// certificates share a subject, and copy_extensions = none makes the extensions come from
// [titular] or an -extfile, not from the request.
const QByteArray authorityConfig = R"(
[ca]
default_ca = ac
[ac]
dir = .
database = index.txt
serial = serial
new_certs_dir = emitidos
certificate = ac.crt
private_key = ac.key
default_md = sha256
policy = livre
email_in_dn = no
unique_subject = no
copy_extensions = none
x509_extensions = titular
[livre]
countryName = optional
organizationName = optional
commonName = supplied
[titular]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
)";

} // namespace

CertificateFactory::CertificateFactory(const QString& folder) : folder_(folder) {}

QString CertificateFactory::path(const QString& fileName) const
{
    return QDir(folder_).filePath(fileName);
}

// Opening for writing empties an existing file, which lets the serial file be replaced for each
// certificate. The file is closed on return, so the next command reads it whole.
bool CertificateFactory::write(const QString& fileName, const QByteArray& content)
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        error_ = fileName + ": " + file.errorString();
        return false;
    }
    return true;
}

bool CertificateFactory::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder_);
    // Standard error is merged into the output, so error_ carries what the tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait also fails when the program can't be started, for instance when it isn't installed;
    // errorString() then tells why. The exit code means something only after a normal exit, so
    // that is tested first.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = program + ' ' + arguments.join(u' ') + ": " + QString::fromLocal8Bit(process.readAll())
            + process.errorString();
        return false;
    }
    return true;
}

// openssl ca needs index.txt to exist, even empty, and the folder emitidos for its copies, so both
// are made here.
bool CertificateFactory::makeAuthority(const QString& commonName)
{
    return QDir(folder_).mkpath(QStringLiteral("emitidos")) && write(QStringLiteral("ac.cnf"), authorityConfig)
        && write(QStringLiteral("index.txt"), {})
        && run(QStringLiteral("openssl"),
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ac.key", "-out", "ac.crt", "-days",
                "3650", "-set_serial", "1", "-subj", "/C=BR/O=ICP-Brasil/CN=" + commonName});
}

// openssl ca takes the number from the serial file and advances it afterwards, so the file is
// rewritten before each signing. A number already in index.txt is refused, so serialHex must be
// new to this authority. -preserveDN keeps the subject as the request has it.
bool CertificateFactory::makeCertificate(const QString& name, const QString& commonName, const QString& serialHex,
                                         const QDateTime& from, const QDateTime& until)
{
    return run(QStringLiteral("openssl"),
               {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-utf8", "-keyout", name + ".key", "-out",
                name + ".csr", "-subj", "/C=BR/O=ICP-Brasil/CN=" + commonName})
        && write(QStringLiteral("serial"), serialHex.toLatin1() + '\n')
        && run(QStringLiteral("openssl"),
               {"ca", "-batch", "-config", "ac.cnf", "-utf8", "-preserveDN", "-notext", "-in", name + ".csr", "-out",
                name + ".crt", "-startdate", opensslTime(from), "-enddate", opensslTime(until)});
}

// Needs no authority. The address is also in subjectAltName, where TLS clients look when they
// connect to an IP.
bool CertificateFactory::makeServerCertificate(const QString& name)
{
    return run(QStringLiteral("openssl"),
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".crt",
                "-days", "30", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
}

// The serial is fixed at 5E, so one authority can issue this only once. The -extfile section takes
// the place of [titular].
bool CertificateFactory::issueServerCertificate(const QString& name)
{
    const QByteArray extensions = "[servidor]\nbasicConstraints = CA:FALSE\nkeyUsage = digitalSignature, keyEncipherment\n"
                                  "extendedKeyUsage = serverAuth\nsubjectAltName = IP:127.0.0.1\n";
    // Validity is counted from now, starting a day back so that the certificate is already valid
    // when made.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return write(name + ".ext", extensions)
        && run(QStringLiteral("openssl"), {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                                           "-out", name + ".csr", "-subj", "/CN=127.0.0.1"})
        && write(QStringLiteral("serial"), "5E\n")
        && run(QStringLiteral("openssl"),
               {"ca", "-batch", "-config", "ac.cnf", "-notext", "-in", name + ".csr", "-out", name + ".crt",
                "-startdate", opensslTime(now.addDays(-1)), "-enddate", opensslTime(now.addDays(30)), "-extfile",
                name + ".ext", "-extensions", "servidor"});
}

bool CertificateFactory::exportPkcs12(const QString& name, const QString& fileName, const QString& password,
                                      bool legacy, bool withKey)
{
    // -name stores `name` as the friendly name, which pk12util takes as the nickname in the NSS
    // database.
    QStringList arguments = {"pkcs12", "-export", "-in", name + ".crt", "-out", fileName, "-name", name,
                             "-passout", "pass:" + password};
    arguments << (withKey ? QStringList{"-inkey", name + ".key"} : QStringList{"-nokeys"});
    if (legacy)
        arguments << "-legacy";
    return run(QStringLiteral("openssl"), arguments);
}

bool CertificateFactory::createDatabase(const QString& database, const QString& password)
{
    if (!QDir(folder_).mkpath(database)) {
        error_ = "mkdir " + database;
        return false;
    }
    // Without a password certutil must be told so, or it would ask for one; otherwise it reads the
    // password from a file.
    if (password.isEmpty())
        return run(QStringLiteral("certutil"), {"-N", "-d", "sql:" + path(database), "--empty-password"});
    return write(database + ".senha", password.toUtf8() + '\n')
        && run(QStringLiteral("certutil"), {"-N", "-d", "sql:" + path(database), "-f", path(database + ".senha")});
}

// The key goes in by way of a PKCS#12 file under a fixed password of its own. databasePassword
// must be the one createDatabase was given.
bool CertificateFactory::importWithKey(const QString& database, const QString& name, const QString& databasePassword)
{
    const QString transport = QStringLiteral("transporte");
    const QString file = name + "-transporte.p12";
    QStringList arguments = {"-i", file, "-d", "sql:" + path(database), "-W", transport};
    if (!databasePassword.isEmpty())
        arguments << "-K" << databasePassword;
    return exportPkcs12(name, file, transport) && run(QStringLiteral("pk12util"), arguments);
}

bool CertificateFactory::importWithoutKey(const QString& database, const QString& name)
{
    // The trust field ",," gives the certificate no trust for TLS, e-mail or code signing.
    return run(QStringLiteral("certutil"),
               {"-A", "-d", "sql:" + path(database), "-n", name, "-t", ",,", "-i", name + ".crt"});
}

} // namespace zop::test
