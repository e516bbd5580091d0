/*
 * Checks the certificate functions from small to large: names, serials and dates first, then
 * listing a database, reading PKCS#12 files and wording the status line. initTestCase builds the
 * databases and files once in a temporary folder, and later tests find them by name through
 * factory_. Those tests leave the shared material unchanged; the one that locks a database works
 * on a copy. Results carry an ok flag with either certificates or an error text, and both sides
 * are checked.
 */
#include "certificatefactory.h"
#include "common/certificates/certificatestatus.h"
#include "common/certificates/certificatestore.h"
#include "common/certificates/pkcs12file.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using zop::CertificateRead;
using zop::CertificateState;
using zop::CertificateSummary;
using zop::test::CertificateFactory;

namespace {

// Noon keeps the calendar day the same in local time for zones less than twelve hours from UTC.
QDateTime utc(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC);
}

// Keeps the order of the list, so a comparison with it checks the sorting as well as the contents.
QStringList holders(const zop::CertificateList& list)
{
    QStringList names;
    for (const CertificateSummary& c : list.certificates)
        names << c.holder;
    return names;
}

} // namespace

class TestCertificates : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other tests. If it fails, they are skipped, as they would
    // find no files.
    void initTestCase();

    void splitCommonName_data();
    void splitCommonName();
    void phrases();
    void serials_data();
    void serials();
    void stateAt_data();
    void stateAt();

    void storeListsOnlyCertificatesWithAPrivateKey();
    void storesOfTwoFoldersInTurnStayApart();
    void storeFailures_data();
    void storeFailures();
    void lockedStoreIsReportedNotListed();
    void findBySerial_data();
    void findBySerial();

    void pkcs12_data();
    void pkcs12();

    void statusLine_data();
    void statusLine();
    void statusOfSerialAndFile();

private:
    // Deletes the folder with all databases and files when the test object goes.
    QTemporaryDir dir_;
    // Not owned: it points to the static factory in initTestCase, which lives until the program
    // ends.
    CertificateFactory* factory_ = nullptr;
    // One present for the whole run, so that states and remaining days do not shift between
    // building the certificates and checking them.
    QDateTime now_;
    QDateTime validFrom_, validUntil_;
};

void TestCertificates::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Created here and not as a plain member because it needs the folder's path, which has just
    // been checked.
    static CertificateFactory factory(dir_.path());
    factory_ = &factory;
    // Cut to whole seconds, since certificates store no fractions. Otherwise the dates read back
    // would not equal validFrom_ and validUntil_.
    now_ = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    validFrom_ = now_.addDays(-365);
    validUntil_ = now_.addDays(365);
    QVERIFY2(factory.makeAuthority(), qPrintable(factory.error()));
    // Holder and document share the common name with a colon between them, the form that
    // splitCommonName takes apart.
    QVERIFY2(factory.makeCertificate("valido", "EMPRESA TESTE LTDA:12345678000195", "C2A1B2C3D4E5F60718", validFrom_,
                                     validUntil_),
             qPrintable(factory.error()));
    // Fixed dates in the past keep this one expired whenever the tests run.
    QVERIFY2(factory.makeCertificate("vencido", "FULANO DE TAL:12345678909", "0A1B2C3D", utc(2020, 1, 1),
                                     utc(2021, 1, 1)),
             qPrintable(factory.error()));
    QVERIFY2(factory.makeCertificate("semchave", "SEM CHAVE LTDA:11222333000181", "5E5E5E01", validFrom_, validUntil_),
             qPrintable(factory.error()));
    QVERIFY2(factory.makeCertificate("outra", "OUTRA EMPRESA AÇÃO LTDA:99888777000166", "7777", validFrom_,
                                     validUntil_),
             qPrintable(factory.error()));

    QVERIFY2(factory.createDatabase("nssdb"), qPrintable(factory.error()));
    // Imported before the valid one on purpose of no rule, yet listed after it: the list does not
    // follow the order of import.
    QVERIFY2(factory.importWithKey("nssdb", "vencido"), qPrintable(factory.error()));
    QVERIFY2(factory.importWithKey("nssdb", "valido"), qPrintable(factory.error()));
    // In the database but without its private key, so neither the listing nor the search by serial
    // may show it.
    QVERIFY2(factory.importWithoutKey("nssdb", "semchave"), qPrintable(factory.error()));
    // A database with a master password lists its certificates without a login.
    QVERIFY2(factory.createDatabase("protegido", "mestre123"), qPrintable(factory.error()));
    QVERIFY2(factory.importWithKey("protegido", "outra", "mestre123"), qPrintable(factory.error()));

    QVERIFY2(factory.exportPkcs12("valido", "valido.pfx", "s3nh@ forte"), qPrintable(factory.error()));
    // The extra flag asks for the old encryption, which the reader must still open.
    QVERIFY2(factory.exportPkcs12("vencido", "legado.pfx", "antiga", true), qPrintable(factory.error()));
    QVERIFY2(factory.exportPkcs12("valido", "semsenha.pfx", ""), qPrintable(factory.error()));
    // The last flag leaves the private key out, for the case of a file that opens but cannot be
    // used.
    QVERIFY2(factory.exportPkcs12("valido", "sochave.pfx", "Zq9-outra", false, false), qPrintable(factory.error()));
    // Plain text that serves twice: as a file that is no PKCS#12 and as a database path that is no
    // folder. It is closed, and so written out, when this function ends.
    QFile junk(factory.path("texto.pfx"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("isto nao e um certificado\n");
}

void TestCertificates::splitCommonName_data()
{
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("document");
    QTest::newRow("e-CNPJ") << "EMPRESA TESTE LTDA:12345678000195" << "EMPRESA TESTE LTDA" << "12345678000195";
    QTest::newRow("e-CPF") << "FULANO DE TAL:12345678909" << "FULANO DE TAL" << "12345678909";
    // The last colon is the one that counts, so the first stays in the name.
    QTest::newRow("colon inside the name") << "A:B COMERCIO:12345678909" << "A:B COMERCIO" << "12345678909";
    QTest::newRow("no colon") << "SERVIDOR WEB" << "SERVIDOR WEB" << "";
    // Without 11 or 14 digits after the colon there is no document, and the whole text remains the
    // holder, colon included. The seven digits of the next row fail in the same way.
    QTest::newRow("not digits") << "LOJA:CENTRO" << "LOJA:CENTRO" << "";
    QTest::newRow("wrong length") << "LOJA:1234567" << "LOJA:1234567" << "";
}

void TestCertificates::splitCommonName()
{
    QFETCH(QString, commonName);
    QFETCH(QString, holder);
    QFETCH(QString, document);
    QString gotHolder, gotDocument;
    zop::splitCommonName(commonName, gotHolder, gotDocument);
    QCOMPARE(gotHolder, holder);
    QCOMPARE(gotDocument, document);
}

void TestCertificates::phrases()
{
    QCOMPARE(zop::formatDocument("12345678000195"), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(zop::formatDocument("12345678909"), QStringLiteral("123.456.789-09"));
    // No document gives an empty text and not a mask without digits.
    QCOMPARE(zop::formatDocument(""), QString());
    // The phrase has three forms: 0 is today, 1 takes the singular and higher counts the plural.
    QCOMPARE(zop::expiryPhrase(0), QStringLiteral("hoje"));
    QCOMPARE(zop::expiryPhrase(1), QStringLiteral("em 1 dia"));
    QCOMPARE(zop::expiryPhrase(12), QStringLiteral("em 12 dias"));
    const QDateTime noonUtc = utc(2026, 12, 31);
    QCOMPARE(zop::certificateDate(noonUtc), noonUtc.toLocalTime().toString("dd/MM/yyyy"));
}

void TestCertificates::serials_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("identical") << "C2A1B2" << "C2A1B2" << true;
    QTest::newRow("lower case with colons") << "c2:a1:b2" << "C2A1B2" << true;
    QTest::newRow("spaces") << "c2 a1 b2" << "C2A1B2" << true;
    // A serial whose first byte is 80 or more is encoded with a 00 in front to keep it positive.
    // C2 is such a byte, so both spellings are one number.
    QTest::newRow("sign byte") << "00C2A1B2" << "C2A1B2" << true;
    // Leading zeros are dropped digit by digit and not in pairs, so 0A1B and A1B are equal.
    QTest::newRow("leading zero nibble") << "0A1B" << "A1B" << true;
    QTest::newRow("different") << "C2A1B3" << "C2A1B2" << false;
    // Two empty serials are not the same, so a serial that was never set cannot match a
    // certificate.
    QTest::newRow("empty matches nothing") << "" << "" << false;
}

void TestCertificates::serials()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(zop::sameSerial(a, b), same);
}

void TestCertificates::stateAt_data()
{
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<CertificateState>("state");
    QTest::addColumn<qint64>("days");
    QTest::newRow("a year") << 365 * 86400 << CertificateState::Valid << qint64(365);
    QTest::newRow("31 days") << 31 * 86400 << CertificateState::Valid << qint64(31);
    // The limit belongs to the warning: 30 days left is ExpiresSoon, 31 is still Valid.
    QTest::newRow("exactly 30 days") << 30 * 86400 << CertificateState::ExpiresSoon << qint64(30);
    // Days are counted by the calendar, so an hour left on the same day is 0 days although the
    // certificate is still good.
    QTest::newRow("an hour") << 3600 << CertificateState::ExpiresSoon << qint64(0);
    // The end itself is already expired: notAfter must lie later than the moment asked about.
    QTest::newRow("this very second") << 0 << CertificateState::Expired << qint64(0);
    QTest::newRow("a day ago") << -86400 << CertificateState::Expired << qint64(-1);
    // Also 0 days, as for the hour still to come. The day count alone cannot tell the two apart;
    // the state has to.
    QTest::newRow("an hour ago, same day") << -3600 << CertificateState::Expired << qint64(0);
}

void TestCertificates::stateAt()
{
    QFETCH(int, secondsLeft);
    const QDateTime noon = utc(2026, 3, 10); // day counts hold in any time zone
    CertificateSummary c;
    c.notAfter = noon.addSecs(secondsLeft);
    QFETCH(CertificateState, state);
    QCOMPARE(c.stateAt(noon), state);
    QFETCH(qint64, days);
    QCOMPARE(c.daysLeftAt(noon), days);
}

void TestCertificates::storeListsOnlyCertificatesWithAPrivateKey()
{
    const zop::CertificateList list = zop::listPersonalCertificates(factory_->path("nssdb"));
    QVERIFY2(list.ok, qPrintable(list.error));
    // Two of the three imported certificates, as one has no key. The indexes used below depend on
    // this order.
    QCOMPARE(holders(list), (QStringList{"EMPRESA TESTE LTDA", "FULANO DE TAL"}));

    const CertificateSummary& valid = list.certificates[0];
    QCOMPARE(valid.document, QStringLiteral("12345678000195"));
    QCOMPARE(valid.issuer, QStringLiteral("AC TESTE v5"));
    // Exact to the second, which holds because now_ has no fraction.
    QCOMPARE(valid.notBefore, validFrom_);
    QCOMPARE(valid.notAfter, validUntil_);
    QCOMPARE(valid.serial, QStringLiteral("C2A1B2C3D4E5F60718")); // no sign byte in front
    QCOMPARE(valid.stateAt(now_), CertificateState::Valid);

    const CertificateSummary& expired = list.certificates[1];
    QCOMPARE(expired.document, QStringLiteral("12345678909"));
    QCOMPARE(expired.serial, QStringLiteral("0A1B2C3D"));
    QCOMPARE(expired.notBefore, utc(2020, 1, 1));
    QCOMPARE(expired.notAfter, utc(2021, 1, 1));
    QCOMPARE(expired.stateAt(now_), CertificateState::Expired);
}

void TestCertificates::storesOfTwoFoldersInTurnStayApart()
{
    // The second round returns to the first folder after the other was opened, so contents left
    // over from either one would show.
    for (int round = 0; round < 2; ++round) {
        const zop::CertificateList first = zop::listPersonalCertificates(factory_->path("nssdb"));
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(holders(first), (QStringList{"EMPRESA TESTE LTDA", "FULANO DE TAL"}));
        const zop::CertificateList second = zop::listPersonalCertificates(factory_->path("protegido"));
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(holders(second), QStringList{"OUTRA EMPRESA AÇÃO LTDA"});
        QCOMPARE(second.certificates[0].serial, QStringLiteral("7777"));
    }
}

void TestCertificates::storeFailures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing folder") << "nao-existe" << "não existe";
    QTest::newRow("empty name") << "" << "não existe";
    QTest::newRow("a file") << "texto.pfx" << "não é uma pasta";
    // This folder exists but holds no database, which must not be reported as missing.
    QTest::newRow("folder without a database") << "emitidos" << "não contém um banco de certificados";
}

void TestCertificates::storeFailures()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // An empty name is handed over as an empty path and not joined to the temporary folder, which
    // does exist.
    const QString path = folder.isEmpty() ? QString() : factory_->path(folder);
    const zop::CertificateList list = zop::listPersonalCertificates(path);
    QVERIFY(!list.ok);
    // A failure brings no partial list.
    QVERIFY(list.certificates.isEmpty());
    QVERIFY2(list.error.contains(expected), qPrintable(list.error));
    // The message quotes the path in full, so an empty one appears as a pair of quotes with
    // nothing between.
    QVERIFY2(list.error.contains(u'"' + path + u'"'), qPrintable(list.error));
    // And the store that works still does afterwards.
    QVERIFY(zop::listPersonalCertificates(factory_->path("nssdb")).ok);
}

void TestCertificates::lockedStoreIsReportedNotListed()
{
    QVERIFY(QDir(dir_.path()).mkpath("travado"));
    // An NSS database is these three files: certificates, keys and the module list. Copying them
    // keeps the lock away from the database the other tests read.
    for (const char* file : {"cert9.db", "key4.db", "pkcs11.txt"})
        QVERIFY(QFile::copy(factory_->path(QStringLiteral("nssdb/") + file),
                            factory_->path(QStringLiteral("travado/") + file)));
    // The copy lists well before it is locked, so the failure below can be put down to the lock.
    QVERIFY(zop::listPersonalCertificates(factory_->path("travado")).ok);
    {
        // Another program writing to the database holds it locked.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
        db.setDatabaseName(factory_->path("travado/cert9.db"));
        QVERIFY(db.open());
        QSqlQuery lock(db);
        // An exclusive transaction takes the lock at once, not at the first write, and keeps
        // readers out as well.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const zop::CertificateList list = zop::listPersonalCertificates(factory_->path("travado"));
        QVERIFY(!list.ok);
        QVERIFY2(list.error.contains(QStringLiteral("bloqueado por outro programa")), qPrintable(list.error));
        // Gives the lock back, so that the last listing can succeed.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    // Has to wait until the block above has ended: Qt wants every database and query object of a
    // connection gone before its name is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("trava"));
    // The failure must not stick: once the lock is gone, the same folder lists again.
    QVERIFY(zop::listPersonalCertificates(factory_->path("travado")).ok);
}

void TestCertificates::findBySerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("holder");
    QTest::newRow("as the chooser returns it") << "C2A1B2C3D4E5F60718" << "EMPRESA TESTE LTDA";
    // Small letters, spaces and the leading zero byte are all set aside, as in sameSerial.
    QTest::newRow("as Windows shows it") << "00 c2 a1 b2 c3 d4 e5 f6 07 18" << "EMPRESA TESTE LTDA";
    QTest::newRow("expired still found") << "0a1b2c3d" << "FULANO DE TAL";
    // The certificate is in the database, but without a key it counts as not found, just as the
    // listing leaves it out.
    QTest::newRow("certificate without key") << "5E5E5E01" << "";
    QTest::newRow("unknown") << "ABCDEF" << "";
}

void TestCertificates::findBySerial()
{
    QFETCH(QString, serial);
    QFETCH(QString, holder);
    const CertificateRead read = zop::findCertificateBySerial(factory_->path("nssdb"), serial);
    // An empty holder marks the rows that must fail.
    QCOMPARE(read.ok, !holder.isEmpty());
    if (read.ok) {
        QCOMPARE(read.certificate.holder, holder);
    } else {
        // Names the serial as the caller wrote it, not in its normalised form.
        QCOMPARE(read.error,
                 QStringLiteral("Certificado de número de série %1 não encontrado.").arg(serial));
    }
}

void TestCertificates::pkcs12_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("holder"); // "" when it must fail
    QTest::addColumn<QString>("error");
    QTest::newRow("good") << "valido.pfx" << "s3nh@ forte" << "EMPRESA TESTE LTDA" << "";
    QTest::newRow("legacy RC2 and 3DES") << "legado.pfx" << "antiga" << "FULANO DE TAL" << "";
    QTest::newRow("empty password") << "semsenha.pfx" << "" << "EMPRESA TESTE LTDA" << "";
    // The password tried here is only the beginning of the right one, so a partial match must not
    // open the file.
    QTest::newRow("wrong password") << "valido.pfx" << "s3nh@" << "" << "A senha não abre o arquivo";
    QTest::newRow("password on a file without one")
        << "semsenha.pfx" << "Zq9-outra" << "" << "A senha não abre o arquivo";
    QTest::newRow("not a PKCS#12 file") << "texto.pfx" << "Zq9-outra" << "" << "não é um certificado PKCS#12";
    // A genuine certificate, but in another format, gets the same message as plain text.
    QTest::newRow("a PEM certificate") << "valido.crt" << "Zq9-outra" << "" << "não é um certificado PKCS#12";
    QTest::newRow("without the private key")
        << "sochave.pfx" << "Zq9-outra" << "" << "não contém um certificado com sua chave";
    QTest::newRow("missing") << "nenhum.pfx" << "Zq9-outra" << "" << "não encontrado";
    // The path exists, so the message speaks of reading and not of a missing file.
    QTest::newRow("a folder") << "emitidos" << "Zq9-outra" << "" << "Não foi possível ler";
    QTest::newRow("no file given") << "" << "Zq9-outra" << "" << "Nenhum arquivo de certificado informado.";
}

void TestCertificates::pkcs12()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, holder);
    QFETCH(QString, error);
    const CertificateRead read = zop::readPkcs12File(file.isEmpty() ? QString() : factory_->path(file), password);
    QCOMPARE(read.ok, !holder.isEmpty());
    if (read.ok) {
        QCOMPARE(read.certificate.holder, holder);
        QCOMPARE(read.certificate.issuer, QStringLiteral("AC TESTE v5"));
        // Only checked for being there, because the good rows hold two different certificates.
        QVERIFY(!read.certificate.serial.isEmpty());
    } else {
        QVERIFY2(read.error.contains(error), qPrintable(read.error));
    }
    // An error may be shown or logged, so it must not repeat the password. An empty one is left
    // out because every text contains the empty text.
    if (!password.isEmpty())
        QVERIFY(!read.error.contains(password));
}

void TestCertificates::statusLine_data()
{
    QTest::addColumn<int>("daysLeft");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    const QDateTime now = utc(2026, 3, 10);
    // Builds the expected dates from the same day as statusLine() does; the two must be changed
    // together.
    auto day = [&](int days) { return now.addDays(days).toLocalTime().toString("dd/MM/yyyy"); };
    // Fourteen digits are labelled CNPJ. With 200 days left the line gives the whole period and
    // raises no warning.
    QTest::newRow("valid, CNPJ") << 200 << "12345678000195"
                                 << "EMPRESA - CNPJ 12.345.678/0001-95 - válido de " + day(-100) + " a " + day(200)
                                 << false;
    // Eleven digits are labelled CPF, and 31 days is the shortest time left that still gives no
    // warning.
    QTest::newRow("valid, CPF") << 31 << "12345678909"
                                << "EMPRESA - CPF 123.456.789-09 - válido de " + day(-100) + " a " + day(31) << false;
    QTest::newRow("valid, no document") << 31 << "" << "EMPRESA - válido de " + day(-100) + " a " + day(31) << false;
    // A warning puts the trouble first, then holder and document, and drops the start date: here
    // 10 days and the date they lead to.
    QTest::newRow("expiring") << 10 << "12345678909"
                              << "Atenção: certificado vence em 10 dias (" + day(10)
                                     + ") - EMPRESA - CPF 123.456.789-09"
                              << true;
    QTest::newRow("expiring tomorrow") << 1 << "" << "Atenção: certificado vence em 1 dia (" + day(1) + ") - EMPRESA"
                                       << true;
    // An expired certificate is told by its date alone; the three days since then are not
    // mentioned.
    QTest::newRow("expired") << -3 << "" << "Atenção: certificado vencido em " + day(-3) + " - EMPRESA" << true;
}

void TestCertificates::statusLine()
{
    QFETCH(int, daysLeft);
    QFETCH(QString, document);
    const QDateTime now = utc(2026, 3, 10);
    // Filled by hand, so the wording is tested without any database or file.
    CertificateRead read;
    read.ok = true;
    read.certificate.holder = QStringLiteral("EMPRESA");
    read.certificate.document = document;
    read.certificate.notBefore = now.addDays(-100);
    read.certificate.notAfter = now.addDays(daysLeft);
    const zop::CertificateStatus status = zop::certificateStatus(read, now);
    QFETCH(QString, text);
    QCOMPARE(status.text, text);
    QFETCH(bool, warning);
    QCOMPARE(status.warning, warning);
}

void TestCertificates::statusOfSerialAndFile()
{
    const QString store = factory_->path("nssdb");
    zop::CertificateStatus s = zop::serialCertificateStatus(store, "C2A1B2C3D4E5F60718", now_);
    QVERIFY(!s.warning);
    // Just the beginning is compared, since the dates that follow depend on the day of the run.
    QVERIFY2(s.text.startsWith("EMPRESA TESTE LTDA - CNPJ 12.345.678/0001-95 - válido de "), qPrintable(s.text));

    s = zop::serialCertificateStatus(store, "0A1B2C3D", now_);
    QVERIFY(s.warning);
    QVERIFY2(s.text.startsWith("Atenção: certificado vencido em "), qPrintable(s.text));

    s = zop::serialCertificateStatus(store, "ABCDEF", now_);
    // When reading fails, the status is the error text behind the warning word, the same sentence
    // that findCertificateBySerial gives.
    QCOMPARE(s.text, QStringLiteral("Atenção: Certificado de número de série ABCDEF não encontrado."));
    QVERIFY(s.warning);

    s = zop::serialCertificateStatus(factory_->path("nao-existe"), "ABCDEF", now_);
    QVERIFY(s.warning);
    QVERIFY(s.text.contains("não existe"));

    s = zop::fileCertificateStatus(factory_->path("valido.pfx"), "errada", now_);
    QVERIFY(s.warning);
    QVERIFY(s.text.startsWith("Atenção: A senha não abre o arquivo"));

    // The right password works straight after the wrong one, so the failed attempt leaves nothing
    // behind.
    s = zop::fileCertificateStatus(factory_->path("valido.pfx"), "s3nh@ forte", now_);
    QVERIFY(!s.warning);
    QVERIFY(s.text.startsWith("EMPRESA TESTE LTDA"));

    // A page that points at nothing yet shows nothing.
    QCOMPARE(zop::serialCertificateStatus(store, "  ", now_).text, QString());
    // An empty path is an error for readPkcs12File, but here it means that nothing has been chosen
    // yet, so the line stays blank and raises no warning. A serial of mere spaces is treated
    // alike.
    QCOMPARE(zop::fileCertificateStatus("", "x", now_).text, QString());
    QVERIFY(!zop::fileCertificateStatus("", "x", now_).warning);
}

#include "support/testmain.h"
// Nothing is drawn here, so the test runs without a window system.
QTEST_GUILESS_MAIN(TestCertificates)
#include "tst_certificates.moc"
