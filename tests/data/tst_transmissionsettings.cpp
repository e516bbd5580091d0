// The transmission settings file as the data module finds it at start-up:
// missing, in either form, differing from the layout, or unreadable; and
// written whole, moving an unreadable file aside first.
#include "common/datapacket.h"
#include "common/errors.h"
#include "data/dmacbr.h"
#include "data/transmissionsettings.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using zop::test::bytesOf;
using zop::test::datapacketFixture;

namespace {

const QStringList fieldOrder{
    "AguardarConsultaRet", "AjustaAguardaConsultaRet", "IntervaloTentativas", "Tentativas", "TimeOut", "SSLCryptLib",
    "SSLHttpLib", "SSLLib", "SSLXmlSignLib", "retentativas", "NFCE_NFE_TLS_Protocolo",
};

QVariantList defaults()
{
    return {0, false, 1000, 5, 10000, 2, 4, 3, 3, 3, 4};
}

QVariantList valuesOf(const db::MemoryRecord& record)
{
    QVariantList values;
    for (const QString& f : fieldOrder)
        values << record.fieldValue(f);
    return values;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestTransmissionSettings : public QObject {
    Q_OBJECT

    QString confnf() const { return dir_->filePath("confnf.xml"); }
    std::unique_ptr<QTemporaryDir> dir_;

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void layoutIsTheFilesElevenFields()
    {
        QStringList names;
        for (const db::FieldDef& f : transmissionLayout().fields)
            names << f.name;
        QCOMPARE(names, fieldOrder);
        QCOMPARE(transmissionLayout().scope, db::Scope::File);
        QCOMPARE(transmissionLayout().fields[1].type, db::FieldType::Boolean);
    }

    // First start in a folder without the file: the default set, written in
    // the documented form, and nothing to tell.
    void missingFileIsCreatedWithTheDefaultSet()
    {
        Tdmacbr module(dir_->path());
        TransmissionSettings& settings = module.tblconf_nf();
        QCOMPARE(settings.fileName(), confnf());
        QCOMPARE(valuesOf(settings.record()), defaults());
        QCOMPARE(bytesOf(confnf()), bytesOf(datapacketFixture("xml-defaults.xml")));
        QCOMPARE(settings.takeNotice(), QString());
        QVERIFY(!settings.unreadable());
        QCOMPARE(entries(dir_->path()), QStringList{"confnf.xml"});
    }

    void defaultSetForDefinirDefaultLeavesTheProtocolEmpty()
    {
        const db::MemoryRecord record = transmissionDefaults(TlsProtocol::Empty);
        QVariantList expected = defaults();
        expected[10] = QVariant();
        QCOMPARE(valuesOf(record), expected);
        QVERIFY(record.isNull("NFCE_NFE_TLS_Protocolo"));
    }

    // A file of either form is read, never rewritten at start-up; what
    // differs from the layout is told once, and such a file is moved aside
    // by the save rather than overwritten.
    void existingFileIsLoaded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("noticeHas"); // "" when nothing is to be told
        const QVariantList reordered = {1500, true, 2500, 9, 30000, 1, 3, 1, 4, 7, 5};
        QVariantList noSslLib = defaults();
        noSslLib[7] = QVariant();
        QVariantList noTls = defaults();
        noTls[10] = QVariant();
        QTest::newRow("binary default set") << "binary-defaults.dat" << defaults() << "";
        QTest::newRow("binary, empty TLS") << "binary-null-tls.dat" << noTls << "";
        QTest::newRow("XML, fields in another order") << "xml-reordered.xml" << reordered << "";
        QTest::newRow("binary, fields in another order") << "binary-reordered.dat" << reordered << "";
        QTest::newRow("binary, a field missing") << "binary-missing-field.dat" << noSslLib << "SSLLib";
        QTest::newRow("XML, an extra field") << "xml-ansi-extra-field.xml" << defaults() << "Observacao";
        QTest::newRow("binary, a second record") << "binary-two-records.dat" << defaults() << "2 registros";
        QVariantList noTimeOut = defaults();
        noTimeOut[4] = QVariant();
        QTest::newRow("XML, a renamed field") << "xml-renamed-field.xml" << noTimeOut << "TempoLimite";
    }

    void existingFileIsLoaded()
    {
        QFETCH(QString, file);
        QFETCH(QVariantList, values);
        QFETCH(QString, noticeHas);
        QVERIFY(QFile::copy(datapacketFixture(file), confnf()));
        const QByteArray before = bytesOf(confnf());

        TransmissionSettings settings(dir_->path());
        QCOMPARE(valuesOf(settings.record()), values);
        QCOMPARE(bytesOf(confnf()), before);
        QVERIFY(!settings.unreadable());
        const QString notice = settings.takeNotice();
        if (noticeHas.isEmpty()) {
            QCOMPARE(notice, QString());
        } else {
            QVERIFY2(notice.contains(noticeHas), qPrintable(notice));
            QVERIFY2(notice.contains(QDir::toNativeSeparators(confnf())), qPrintable(notice));
        }
        QCOMPARE(settings.takeNotice(), QString());

        // A file that differs from the layout may hold values the screen
        // never showed: the save keeps it aside, as an unreadable one.
        const bool differs = !noticeHas.isEmpty();
        if (differs)
            QVERIFY2(notice.contains("confnf.xml.ilegivel"), qPrintable(notice));

        // A save writes the eleven fields whole, in their order.
        settings.write(settings.record());
        const QString aside = dir_->filePath("confnf.xml.ilegivel");
        if (differs) {
            QCOMPARE(entries(dir_->path()), (QStringList{"confnf.xml", "confnf.xml.ilegivel"}));
            QCOMPARE(bytesOf(aside), before);
        } else {
            QCOMPARE(entries(dir_->path()), QStringList{"confnf.xml"});
        }
        const datapacket::Packet written = datapacket::load(confnf());
        QCOMPARE(written.fields.size(), 11);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(written.fields[i].name, fieldOrder[i]);
        QCOMPARE(written.rows.size(), 1);
        QCOMPARE(written.rows.first(), values);

        // Once replaced, the next save overwrites it as usual.
        settings.write(settings.record());
        QCOMPARE(entries(dir_->path()).size(), differs ? 2 : 1);
    }

    // A file that cannot be read stops nothing and is never overwritten:
    // the default set runs in memory, the reason is told once, and a save
    // moves the file aside before writing the new one.
    void unreadableFileIsKeptAndMovedAsideOnSave_data()
    {
        QTest::addColumn<QString>("file"); // a fixture, or "<folder>" for a folder of that name
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong signature") << "binary-wrong-magic.dat" << "assinatura desconhecida";
        QTest::newRow("cut short") << "binary-short-header.dat" << "arquivo curto";
        QTest::newRow("empty file") << "empty.dat" << "vazio";
        QTest::newRow("malformed XML") << "xml-malformed.xml" << "XML mal formado";
        QTest::newRow("a field of another type") << "xml-text-timeout.xml" << "\"TimeOut\" é texto";
        QTest::newRow("a folder") << "<folder>" << "confnf.xml";
    }

    void unreadableFileIsKeptAndMovedAsideOnSave()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const bool folder = file == "<folder>";
        if (folder) {
            QVERIFY(QDir(dir_->path()).mkpath("confnf.xml/dentro"));
        } else {
            QVERIFY(QFile::copy(datapacketFixture(file), confnf()));
        }
        const QByteArray before = folder ? QByteArray() : bytesOf(confnf());

        TransmissionSettings settings(dir_->path());
        QVERIFY(settings.unreadable());
        QCOMPARE(valuesOf(settings.record()), defaults());
        QCOMPARE(entries(dir_->path()), QStringList{"confnf.xml"});
        if (!folder)
            QCOMPARE(bytesOf(confnf()), before);

        const QString notice = settings.takeNotice();
        QVERIFY2(notice.contains(reason), qPrintable(notice));
        QVERIFY2(notice.contains(QDir::toNativeSeparators(confnf())), qPrintable(notice));
        QVERIFY2(notice.contains("confnf.xml.ilegivel"), qPrintable(notice));
        QCOMPARE(settings.takeNotice(), QString());

        db::MemoryRecord changed = settings.record();
        changed.setValue("TimeOut", 30000);
        settings.write(changed);
        QVERIFY(!settings.unreadable());
        QCOMPARE(entries(dir_->path()), (QStringList{"confnf.xml", "confnf.xml.ilegivel"}));
        const QString aside = dir_->filePath("confnf.xml.ilegivel");
        if (folder)
            QVERIFY(QFileInfo(aside + "/dentro").isDir());
        else
            QCOMPARE(bytesOf(aside), before);
        QVariantList expected = defaults();
        expected[4] = 30000;
        QCOMPARE(datapacket::load(confnf()).rows.value(0), expected);

        // Once replaced, the next save overwrites it as usual.
        settings.write(changed);
        QCOMPARE(entries(dir_->path()), (QStringList{"confnf.xml", "confnf.xml.ilegivel"}));
    }

    // A save that fails after the unreadable file was moved aside puts it
    // back: the folder is as it was, and the next save moves it again.
    void failedSaveBringsTheUnreadableFileBack()
    {
        QVERIFY(QFile::copy(datapacketFixture("xml-malformed.xml"), confnf()));
        TransmissionSettings settings(dir_->path());
        db::MemoryRecord tooLarge = settings.record();
        tooLarge.setValue("TimeOut", qint64(5000000000)); // past the 32 bits of the field
        QVERIFY_THROWS_EXCEPTION(Error, settings.write(tooLarge));
        QVERIFY(settings.unreadable());
        QCOMPARE(entries(dir_->path()), QStringList{"confnf.xml"});
        QCOMPARE(bytesOf(confnf()), bytesOf(datapacketFixture("xml-malformed.xml")));

        settings.write(settings.record());
        QCOMPARE(entries(dir_->path()), (QStringList{"confnf.xml", "confnf.xml.ilegivel"}));
    }

    // An earlier rescued file is never replaced by a later one.
    void movedAsideFileTakesAFreeName()
    {
        QVERIFY(QFile::copy(datapacketFixture("binary-wrong-magic.dat"), dir_->filePath("confnf.xml.ilegivel")));
        QVERIFY(QFile::copy(datapacketFixture("xml-malformed.xml"), confnf()));
        TransmissionSettings settings(dir_->path());
        QVERIFY(settings.takeNotice().contains("confnf.xml.ilegivel-2"));
        settings.write(settings.record());
        QCOMPARE(entries(dir_->path()), (QStringList{"confnf.xml", "confnf.xml.ilegivel", "confnf.xml.ilegivel-2"}));
        QCOMPARE(bytesOf(dir_->filePath("confnf.xml.ilegivel")), bytesOf(datapacketFixture("binary-wrong-magic.dat")));
        QCOMPARE(bytesOf(dir_->filePath("confnf.xml.ilegivel-2")), bytesOf(datapacketFixture("xml-malformed.xml")));
    }

    // A folder where the file cannot be created: the program runs on the
    // default set and says so; the save tries again and reports its failure.
    void fileThatCannotBeCreated()
    {
        const QString gone = dir_->filePath("removida");
        TransmissionSettings settings(gone);
        QCOMPARE(valuesOf(settings.record()), defaults());
        QVERIFY(!settings.unreadable());
        const QString notice = settings.takeNotice();
        QVERIFY2(notice.contains("a pasta não existe"), qPrintable(notice));
        QVERIFY2(notice.contains("confnf.xml"), qPrintable(notice));
        QVERIFY_THROWS_EXCEPTION(Error, settings.write(settings.record()));
        QVERIFY(QDir(gone).mkpath("."));
        settings.write(settings.record());
        QCOMPARE(datapacket::load(settings.fileName()).rows.value(0), defaults());
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestTransmissionSettings)
#include "tst_transmissionsettings.moc"
