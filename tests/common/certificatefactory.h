#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zop::test {

// Test certificates made with the openssl command, signed by a throwaway
// authority "AC TESTE v5", and NSS databases filled with Debian's NSS tools,
// all inside `folder`. Every step returns false and sets error() on failure.
class CertificateFactory {
public:
    explicit CertificateFactory(const QString& folder);

    bool makeAuthority(const QString& commonName = QStringLiteral("AC TESTE v5"));
    // A key and a certificate `name`.key / `name`.crt (PEM) with exactly
    // these subject, serial (hexadecimal) and validity.
    bool makeCertificate(const QString& name, const QString& commonName, const QString& serialHex,
                         const QDateTime& from, const QDateTime& until);
    // A self-signed server certificate for 127.0.0.1.
    bool makeServerCertificate(const QString& name);
    // A server certificate for 127.0.0.1 signed by this factory's authority.
    bool issueServerCertificate(const QString& name);
    // The PKCS#12 file `fileName` holding `name`'s key and certificate;
    // `legacy` protects it with RC2 and 3DES as older Windows exports do;
    // `withKey` false leaves the key out.
    bool exportPkcs12(const QString& name, const QString& fileName, const QString& password, bool legacy = false,
                      bool withKey = true);

    bool createDatabase(const QString& database, const QString& password = {});
    bool importWithKey(const QString& database, const QString& name, const QString& databasePassword = {});
    bool importWithoutKey(const QString& database, const QString& name);

    QString path(const QString& fileName) const;
    QString error() const { return error_; }

private:
    bool run(const QString& program, const QStringList& arguments);
    bool write(const QString& fileName, const QByteArray& content);

    QString folder_;
    QString error_;
};

} // namespace zop::test
