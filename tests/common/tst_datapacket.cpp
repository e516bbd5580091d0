/*
 * Checks the packet reader and writer by building a settings record in memory or loading a
 * fixture, passing it through dp::save, dp::load, dp::toXml and dp::readRecord, and comparing
 * values, notes, bytes or error text. The helpers at the top fix one field list and one default
 * value set, and the data rows are small variations on them. Files are written as confnf.xml in a
 * temporary folder that the test object keeps for its whole run, so one test's file is still there
 * when the next begins. Failure tests put old content in place first and then check that it
 * survived.
 */
#include "common/datapacket.h"
#include "common/errors.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace dp = zop::datapacket;
using zop::test::bytesOf;

namespace {

// The transmission settings record, as the fiscal area reads it.
const QList<dp::Field>& transmissionFields()
{
    // The order matters: defaults(), the reordered row and the index constants address values by
    // position in this list. A field inserted in the middle shifts them all.
    static const QList<dp::Field> fields = {
        {"AguardarConsultaRet", dp::FieldType::Integer},
        {"AjustaAguardaConsultaRet", dp::FieldType::Boolean},
        {"IntervaloTentativas", dp::FieldType::Integer},
        {"Tentativas", dp::FieldType::Integer},
        {"TimeOut", dp::FieldType::Integer},
        {"SSLCryptLib", dp::FieldType::Integer},
        {"SSLHttpLib", dp::FieldType::Integer},
        {"SSLLib", dp::FieldType::Integer},
        {"SSLXmlSignLib", dp::FieldType::Integer},
        {"retentativas", dp::FieldType::Integer},
        {"NFCE_NFE_TLS_Protocolo", dp::FieldType::Integer},
    };
    return fields;
}

// One value for each entry of transmissionFields(), in the same order. The second is a bool
// because its field is Boolean; the round trip checks that this type survives.
QVariantList defaults()
{
    return {0, false, 1000, 5, 10000, 2, 4, 3, 3, 3, 4};
}

// Takes the list by value, so only the copy changes and the caller's list stays as it was. For
// example, with(defaults(), timeOut, 20000) differs from the defaults only at index 4, where 10000
// becomes 20000. An empty QVariant stands for a null field.
QVariantList with(QVariantList values, int field, const QVariant& value)
{
    values[field] = value;
    return values;
}

// Zero-based positions in transmissionFields(): TimeOut is the fifth entry, SSLLib the eighth and
// NFCE_NFE_TLS_Protocolo the last of eleven.
constexpr int timeOut = 4, sslLib = 7, tls = 10;

// Wraps the values as the single row of an XML packet. The number of values is not checked here.
dp::Packet transmission(const QVariantList& values)
{
    return {transmissionFields(), {values}, dp::Form::Xml};
}

// The text of the zop::Error that the call throws; a null string when it throws none.
template <typename Call>
QString errorOf(Call call)
{
    // Only zop::Error is caught; another exception type goes on to the test framework. When
    // nothing is thrown, the null result contains none of the expected reasons, so the callers'
    // checks fail as they should.
    try {
        call();
    } catch (const zop::Error& e) {
        return e.text();
    }
    return {};
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each test with the slot of the
// same name ending in _data, running it once for each row. Renaming one of a pair without the
// other cuts the test off from its rows.
class TestDataPacket : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row; a failed check here keeps that test from running
    // without a folder.
    void init() { QVERIFY(dir_.isValid()); }

    void writesTheDocumentedXml_data();
    void writesTheDocumentedXml();
    void roundTripThroughTheFile_data();
    void roundTripThroughTheFile();
    void readsFilesOfEitherForm_data();
    void readsFilesOfEitherForm();
    void readsTextAndDecimalFieldsItSteppedOver();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void refusesAFieldOfAnotherType();
    void notesSayWhatDiffers();
    void packetWithoutRecordsReadsEmpty();
    void writerRefusesWhatTheFormCannotHold_data();
    void writerRefusesWhatTheFormCannotHold();
    void saveReplacesTheFileAndKeepsItsPermissions();
    void saveIntoMissingFolderFails();
    void failedWriteKeepsTheOldFileWhole_data();
    void failedWriteKeepsTheOldFileWhole();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Hidden files are listed too, so a temporary file left behind by a save shows up. Tests
    // compare this list with confnf.xml alone, so a test that leaves another file in the folder
    // would break them.
    QStringList filesInDir() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir_;
};

void TestDataPacket::writesTheDocumentedXml_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default set") << defaults() << "xml-defaults.xml";
    QTest::newRow("TLS left empty") << with(defaults(), tls, QVariant()) << "xml-null-tls.xml";
}

void TestDataPacket::writesTheDocumentedXml()
{
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    // Compares byte for byte, so spacing, attribute order and encoding are fixed by the fixture as
    // well as the values.
    QCOMPARE(dp::toXml(transmission(values)), bytesOf(zop::test::datapacketFixture(expected)));
}

void TestDataPacket::roundTripThroughTheFile_data()
{
    // Shares the rows of the other test; the round trip fetches only the "values" column and
    // ignores "expected".
    writesTheDocumentedXml_data();
}

void TestDataPacket::roundTripThroughTheFile()
{
    QFETCH(QVariantList, values);
    const QString file = path("confnf.xml");
    dp::save(file, transmission(values));
    const dp::Packet packet = dp::load(file);
    QCOMPARE(packet.form, dp::Form::Xml);
    QCOMPARE(packet.fields, transmissionFields());
    const dp::Record record = dp::readRecord(packet, transmissionFields());
    QVERIFY2(record.exact(), qPrintable(record.notes()));
    QCOMPARE(record.values, values);
    // QVariant equality compares numeric types by value, so false equals 0 and the list comparison
    // above can't tell a bool from an int. The type ids are therefore checked separately.
    QCOMPARE(record.values[1].typeId(), QMetaType::Bool);
    QCOMPARE(record.values[0].typeId(), QMetaType::Int);
    QCOMPARE(filesInDir(), QStringList {"confnf.xml"});
}

// Expected values are given in the order of transmissionFields(), whatever order the file uses. A
// field the file lacks reads as null and is named in "missing"; a field nobody asked for is named
// in "ignored" and must not shift the others.
void TestDataPacket::readsFilesOfEitherForm_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<dp::Form>("form");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<int>("extraRecords");

    // Each value differs from the default at the same position, so a reader that returned defaults
    // would be caught.
    const QVariantList reordered = {1500, true, 2500, 9, 30000, 1, 3, 1, 4, 7, 5};
    const auto binary = dp::Form::Binary;
    const auto xml = dp::Form::Xml;
    QTest::newRow("binary default set") << "binary-defaults.dat" << binary << defaults() << QStringList() << QStringList() << 0;
    QTest::newRow("binary empty TLS") << "binary-null-tls.dat" << binary << with(defaults(), tls, QVariant())
                                      << QStringList() << QStringList() << 0;
    QTest::newRow("binary inserted row with change log")
        << "binary-inserted.dat" << binary << with(defaults(), timeOut, 20000) << QStringList() << QStringList() << 0;
    // The original of the edited row and the deleted row must not count as records: the edited
    // 15000 is read and extraRecords stays 0.
    QTest::newRow("binary edited row after its original, then a deleted one")
        << "binary-edited.dat" << binary << with(defaults(), timeOut, 15000) << QStringList() << QStringList() << 0;
    QTest::newRow("binary field missing") << "binary-missing-field.dat" << binary << with(defaults(), sslLib, QVariant())
                                          << QStringList {"SSLLib"} << QStringList() << 0;
    QTest::newRow("binary fields in another order") << "binary-reordered.dat" << binary << reordered << QStringList()
                                                    << QStringList() << 0;
    QTest::newRow("binary extra fields") << "binary-extra-field.dat" << binary << defaults() << QStringList()
                                         << QStringList {"Observacao", "Fator"} << 0;
    // extraRecords counts the rows after the first, so two records give 1.
    QTest::newRow("binary second record") << "binary-two-records.dat" << binary << defaults() << QStringList()
                                          << QStringList() << 1;

    QTest::newRow("xml default set") << "xml-defaults.xml" << xml << defaults() << QStringList() << QStringList() << 0;
    QTest::newRow("xml empty TLS") << "xml-null-tls.xml" << xml << with(defaults(), tls, QVariant()) << QStringList()
                                   << QStringList() << 0;
    QTest::newRow("xml in ANSI with change log and an extra field")
        << "xml-ansi-extra-field.xml" << xml << defaults() << QStringList() << QStringList {"Observacao"} << 0;
    QTest::newRow("xml field missing") << "xml-missing-field.xml" << xml << with(defaults(), sslLib, QVariant())
                                       << QStringList {"SSLLib"} << QStringList() << 0;
    QTest::newRow("xml fields in another order") << "xml-reordered.xml" << xml << reordered << QStringList()
                                                 << QStringList() << 0;
    QTest::newRow("xml second record") << "xml-two-records.xml" << xml << defaults() << QStringList() << QStringList()
                                       << 1;
}

void TestDataPacket::readsFilesOfEitherForm()
{
    QFETCH(QString, file);
    QFETCH(dp::Form, form);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, ignored);
    QFETCH(int, extraRecords);
    const dp::Packet packet = dp::load(zop::test::datapacketFixture(file));
    QCOMPARE(packet.form, form);
    const dp::Record record = dp::readRecord(packet, transmissionFields());
    QCOMPARE(record.values, values);
    QCOMPARE(record.missing, missing);
    QCOMPARE(record.ignored, ignored);
    QCOMPARE(record.extraRecords, extraRecords);
    QCOMPARE(record.empty, false);
}

void TestDataPacket::readsTextAndDecimalFieldsItSteppedOver()
{
    // The fixture's field is reported as "Fator" elsewhere, while "fator" is asked for here, so
    // names must match without regard to case.
    const QList<dp::Field> wanted = {{"Observacao", dp::FieldType::String}, {"fator", dp::FieldType::Float}};
    const dp::Record binary = dp::readRecord(dp::load(zop::test::datapacketFixture("binary-extra-field.dat")), wanted);
    QCOMPARE(binary.values, (QVariantList {"Transmissão", 2.5}));
    const dp::Packet xml = dp::load(zop::test::datapacketFixture("xml-ansi-extra-field.xml"));
    QCOMPARE(xml.fields[3], (dp::Field {"Observacao", dp::FieldType::String, 40}));
    // This XML file has no such decimal field, so the second value comes back null instead of
    // raising an error.
    QCOMPARE(dp::readRecord(xml, wanted).values, (QVariantList {"Transmissão", QVariant()}));
}

// Each reason is a fragment of the expected message, not the whole text; the test also requires
// the file name in it.
void TestDataPacket::refusesBrokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("wrong signature") << "binary-wrong-magic.dat" << "assinatura desconhecida";
    QTest::newRow("empty file") << "empty.dat" << "vazio";
    QTest::newRow("cut inside the header") << "binary-short-header.dat" << "arquivo curto: termina no byte 20, antes do fim do cabeçalho";
    QTest::newRow("cut inside the record") << "binary-short-record.dat" << "antes do fim do registro 1";
    QTest::newRow("malformed XML") << "xml-malformed.xml" << "XML mal formado na linha 1";
    QTest::newRow("XML of another kind") << "xml-other-root.xml" << "<configuracao>";
    QTest::newRow("integer that is no number") << "xml-bad-integer.xml" << "\"10s\" do campo \"TimeOut\"";
}

void TestDataPacket::refusesBrokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString message = errorOf([&] { dp::load(zop::test::datapacketFixture(file)); });
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(file), qPrintable(message));
}

void TestDataPacket::refusesAFieldOfAnotherType()
{
    // Loading stays outside errorOf because it must succeed: the packet only records that the
    // field is text. The clash appears in readRecord, where the wanted type is known.
    const dp::Packet packet = dp::load(zop::test::datapacketFixture("xml-text-timeout.xml"));
    const QString message = errorOf([&] { dp::readRecord(packet, transmissionFields()); });
    QCOMPARE(message, "o campo \"TimeOut\" é texto no arquivo; esperava-se inteiro");
}

void TestDataPacket::notesSayWhatDiffers()
{
    dp::Packet packet = dp::load(zop::test::datapacketFixture("binary-extra-field.dat"));
    // In this fixture both extra fields come before SSLLib, so it stands at 7 + 2 = 9. The same
    // index must go from the fields and from each row, or the later values would line up with the
    // wrong names.
    packet.fields.removeAt(sslLib + 2);
    for (dp::Row& row : packet.rows)
        row.removeAt(sslLib + 2);
    // Repeating the first row makes two records, so all three sentences of the notes appear at
    // once: missing fields, ignored fields, then the record count.
    packet.rows << packet.rows.first();
    const dp::Record record = dp::readRecord(packet, transmissionFields());
    QCOMPARE(record.notes(), "Campos ausentes no arquivo, lidos como vazios: SSLLib. "
                             "Campos do arquivo que não são usados: Observacao, Fator. "
                             "O arquivo tem 2 registros; foi lido o primeiro.");
    QVERIFY(!record.exact());
}

void TestDataPacket::packetWithoutRecordsReadsEmpty()
{
    dp::Packet packet = transmission(defaults());
    packet.rows.clear();
    const QString file = path("confnf.xml");
    dp::save(file, packet);
    const dp::Record record = dp::readRecord(dp::load(file), transmissionFields());
    QVERIFY(record.empty);
    // Eleven null values: an empty packet still yields one entry for each wanted field, so callers
    // can index the result. The notes then report only the lack of records.
    QCOMPARE(record.values, QVariantList(transmissionFields().size()));
    QCOMPARE(record.notes(), "O arquivo não tem nenhum registro.");
}

void TestDataPacket::writerRefusesWhatTheFormCannotHold_data()
{
    QTest::addColumn<dp::Packet>("packet");
    QTest::addColumn<QString>("reason");
    // 1 shifted left by 31 is 2147483648, one more than the largest signed 32-bit integer,
    // 2147483647.
    QTest::newRow("integer beyond 32 bits") << transmission(with(defaults(), timeOut, qint64(1) << 31))
                                            << "\"2147483648\" não cabe no campo inteiro \"TimeOut\"";
    QTest::newRow("integer that is no number") << transmission(with(defaults(), timeOut, "dez"))
                                               << "\"dez\" não cabe no campo inteiro \"TimeOut\"";
    // Dropping the last value leaves 10 for 11 fields, the counts the message must quote.
    dp::Packet shortRow = transmission(defaults());
    shortRow.rows[0].removeLast();
    QTest::newRow("row shorter than the fields") << shortRow << "10 valores para 11 campos";
    QTest::newRow("text longer than its field")
        << dp::Packet {{{"Observacao", dp::FieldType::String, 3}}, {{"abcd"}}, dp::Form::Xml} << "passa de 3 caracteres";
    // A space can't be part of an XML attribute name, and field names serve as attribute names in
    // the XML form.
    QTest::newRow("name that is no attribute")
        << dp::Packet {{{"Time Out", dp::FieldType::Integer}}, {{1}}, dp::Form::Xml} << "\"Time Out\" não serve";
    QTest::newRow("type it cannot write")
        << dp::Packet {{{"Data", dp::FieldType::Other}}, {{"20240101"}}, dp::Form::Xml} << "tipo que não é gravado";
}

void TestDataPacket::writerRefusesWhatTheFormCannotHold()
{
    QFETCH(dp::Packet, packet);
    QFETCH(QString, reason);
    const QString file = path("confnf.xml");
    // The old content is the witness: a refused packet must leave the existing file exactly as it
    // was.
    zop::test::put(file, "antigo");
    const QString message = errorOf([&] { dp::save(file, packet); });
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)), qPrintable(message));
    QCOMPARE(bytesOf(file), QByteArray("antigo"));
}

void TestDataPacket::saveReplacesTheFileAndKeepsItsPermissions()
{
    const QString file = path("confnf.xml");
    // The old file is made longer than the new one, so a save that overwrote in place without
    // truncating would leave a tail of z bytes and fail the comparison.
    zop::test::put(file, bytesOf(zop::test::datapacketFixture("binary-two-records.dat")) + QByteArray(4000, 'z'));
    // Owner read and write plus group read is 0640, unlike the 0600 or 0644 a fresh file commonly
    // gets, so the check shows that the mode was carried over.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, permissions));
    dp::save(file, transmission(with(defaults(), tls, 7)));
    QCOMPARE(bytesOf(file), dp::toXml(transmission(with(defaults(), tls, 7))));
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077); // without Qt's "this user" bits
    QCOMPARE(QFile::permissions(file) & ownerGroupOther, permissions);
    QCOMPARE(filesInDir(), QStringList {"confnf.xml"});
}

void TestDataPacket::saveIntoMissingFolderFails()
{
    // Nothing creates the "nada" folder, and save must report its absence instead of making it.
    const QString file = path("nada/confnf.xml");
    const QString message = errorOf([&] { dp::save(file, transmission(defaults())); });
    QCOMPARE(message, QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta não existe.")
                          .arg(QDir::toNativeSeparators(file)));
}

void TestDataPacket::failedWriteKeepsTheOldFileWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sizeLimit");
    // The settings file is small: its bytes wait in the write buffer, and only
    // the flush meets the full disk, which must not pass for success.
    QTest::newRow("small file, failing at the flush") << dp::toXml(transmission(defaults())) << 100;
    // 200000 bytes against a limit of 4096 hit the limit while data is still being written, before
    // the final flush.
    QTest::newRow("large file, failing at the write") << QByteArray(200000, 'x') << 4096;
}

void TestDataPacket::failedWriteKeepsTheOldFileWhole()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, bytes);
    QFETCH(int, sizeLimit);
    const QString file = path("confnf.xml");
    zop::test::put(file, "conteúdo antigo");

    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error code that writeAtomically can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = rlim_t(sizeLimit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = errorOf([&] { dp::writeAtomically(file, bytes); });
    // Limit and handler belong to the whole process, so both are restored before the checks below,
    // which return from the test on failure and would otherwise leave later tests under the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // Only the start of the message is compared, since the reason after the colon comes from the
    // failing system call and can vary.
    QVERIFY2(message.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ")
                                    .arg(QDir::toNativeSeparators(file))),
             qPrintable(message));
    QCOMPARE(bytesOf(file), QByteArray("conteúdo antigo"));
    // The partly written temporary file must be gone too, not just the old content kept.
    QCOMPARE(filesInDir(), QStringList {"confnf.xml"});
#else
    QSKIP("needs a file size limit");
#endif
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestDataPacket)
#include "tst_datapacket.moc"
