/*
 * Checks reading, writing and measuring text files in the Windows-1252 code page. Most cases place
 * raw bytes with put or fetch them with bytesOf, so each direction is compared with real file
 * content and not just with the other direction. The tests share the folder dir_ for the life of
 * the class, and files stay there from one test to the next, so a test that depends on old content
 * writes it first. The failure cases check both the zop::Error text and what is left on disk.
 */
#include "common/errors.h"
#include "common/textfiles.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using zop::test::bytesOf;
using zop::test::put;

class TestTextFiles : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test and each data row, and a failure here skips that row.
    void init() { QVERIFY(dir_.isValid()); }

    void gravatextoWritesWindows1252Exactly_data();
    void gravatextoWritesWindows1252Exactly();
    void letextoReadsEachEncodingAndBreak_data();
    void letextoReadsEachEncodingAndBreak();
    void roundTrip();
    void letextoOfMissingFileIsEmpty();
    void readTextLinesTellsFailureFromEmpty_data();
    void readTextLinesTellsFailureFromEmpty();
    void gravatextoReplacesLongerFile();
    void gravatextoIntoMissingFolderFails();
    void gravatextoRefusesCharactersOutsideTheCodePage_data();
    void gravatextoRefusesCharactersOutsideTheCodePage();
    void failureHalfWayKeepsTheOldFile_data();
    void failureHalfWayKeepsTheOldFile();
    void tamanhoarquivo();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestTextFiles::gravatextoWritesWindows1252Exactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no line break added") << "abc" << QByteArray("abc");
    // Breaks go to the file as they are in the text: a lone LF must not become CR LF.
    QTest::newRow("breaks as given") << "a\r\nb\n" << QByteArray("a\r\nb\n");
    QTest::newRow("accents") << "Ação é já" << QByteArray("A\xE7\xE3o \xE9 j\xE1");
    // These characters lie in the range 0x80 to 0x9F, where Windows-1252 differs from Latin-1, so
    // a Latin-1 writer would fail this row.
    QTest::newRow("euro and quotes") << "€ “x” —" << QByteArray("\x80 \x93x\x94 \x97");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestTextFiles::gravatextoWritesWindows1252Exactly()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString file = path("termo.txt");
    QVERIFY(::gravatexto(text, file));
    QCOMPARE(bytesOf(file), bytes);
}

void TestTextFiles::letextoReadsEachEncodingAndBreak_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Reading ends each line with CR LF, so a last line without a break gains one.
    QTest::newRow("no final break") << QByteArray("abc") << "abc\r\n";
    QTest::newRow("final CR LF kept once") << QByteArray("abc\r\n") << "abc\r\n";
    QTest::newRow("LF and CR breaks") << QByteArray("a\nb\rc") << "a\r\nb\r\nc\r\n";
    QTest::newRow("blank lines") << QByteArray("a\r\n\r\nb") << "a\r\n\r\nb\r\n";
    // CR LF counts as one break, but in this order LF and CR are two, which leaves an empty line
    // between a and b.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\r\n\r\nb\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("Windows-1252") << QByteArray("Ol\xE1\r\n\x80 5") << "Olá\r\n€ 5\r\n";
    // Windows-1252 assigns no character to 0x81. It comes back as the code point of the same
    // number instead of being lost.
    QTest::newRow("unassigned byte") << QByteArray("\x81") << QString(QChar(0x81)) + "\r\n";
    // The literal is split after the mark because the letter a is a hex digit and would be taken
    // into the \xBF escape.
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF" "a\xC3\xA7\xC3\xA3o\nb") << "ação\r\nb\r\n";
    // The length is given because the data holds NUL bytes, at which a plain C string would end: 2
    // bytes of mark and 3 characters of 2 bytes make 8.
    QTest::newRow("UTF-16LE BOM") << QByteArray("\xFF\xFE" "\xE7\x00" "\n\x00" "z\x00", 8) << "ç\r\nz\r\n";
    QTest::newRow("UTF-16BE BOM") << QByteArray("\xFE\xFF" "\x20\xAC" "\x00\r", 6) << "€\r\n";
}

void TestTextFiles::letextoReadsEachEncodingAndBreak()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString file = path("lido.txt");
    put(file, bytes);
    QCOMPARE(::letexto(file), text);
}

void TestTextFiles::roundTrip()
{
    // The text already ends with CR LF, so reading adds nothing and the comparison can be exact.
    // The second write and read show that repeated saving does not make the file grow.
    const QString text = QStringLiteral("Obrigado pela preferência!\r\nVolte sempre – R$ 10,00 €\r\n");
    const QString file = path("termo_orcamentos.txt");
    QVERIFY(::gravatexto(text, file));
    QCOMPARE(::letexto(file), text);
    QVERIFY(::gravatexto(::letexto(file), file));
    QCOMPARE(::letexto(file), text);
}

void TestTextFiles::letextoOfMissingFileIsEmpty()
{
    // A missing file is no error for letexto, and neither is a missing folder on the way to it.
    QCOMPARE(::letexto(path("nada.txt")), QString());
    QCOMPARE(::letexto(path("sem/pasta/nada.txt")), QString());
}

void TestTextFiles::readTextLinesTellsFailureFromEmpty_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "missing" << true << "";
    QTest::newRow("empty file") << "empty" << true << "";
    // The limit counts bytes in the file, not characters returned: nine digits and an LF are 10
    // bytes and pass, though the text comes back with 11 characters.
    QTest::newRow("at the limit") << "10 bytes" << true << "123456789\r\n";
    QTest::newRow("above the limit") << "11 bytes" << false << "";
    QTest::newRow("a folder") << "folder" << false << "";
}

void TestTextFiles::readTextLinesTellsFailureFromEmpty()
{
    QFETCH(QString, setup);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    // A folder for each row, so that "missing" is really missing and the folder named termo.txt
    // meets no file left by another test.
    QTemporaryDir dir;
    const QString file = dir.filePath("termo.txt");
    if (setup == u"empty")
        put(file, {});
    else if (setup == u"10 bytes")
        put(file, "123456789\n");
    else if (setup == u"11 bytes")
        put(file, "1234567890\n");
    else if (setup == u"folder")
        QVERIFY(QDir(dir.path()).mkdir("termo.txt"));

    const zop::TextRead read = zop::readTextLines(file, 10);
    QCOMPARE(read.ok, ok);
    QCOMPARE(read.text, text);
    // A reason is present exactly when the read failed, so callers can tell an empty file from one
    // that could not be read.
    QCOMPARE(read.reason.isEmpty(), ok);
    if (!ok)
        QVERIFY2(read.reason.contains(QDir::toNativeSeparators(file)), qPrintable(read.reason));
    if (setup == u"folder") // letexto keeps throwing what cannot be read
        QVERIFY_THROWS_EXCEPTION(zop::Error, ::letexto(file));
}

void TestTextFiles::gravatextoReplacesLongerFile()
{
    const QString file = path("termo.txt");
    // The old file is 5000 bytes and the new text 5, so any tail left from the old content would
    // show.
    put(file, QByteArray(5000, 'x'));
    QVERIFY(::gravatexto(QStringLiteral("curto"), file));
    QCOMPARE(bytesOf(file), QByteArray("curto"));
}

void TestTextFiles::gravatextoIntoMissingFolderFails()
{
    const QString file = path("documentos/termo.txt");
    // Caught by hand instead of with a macro because the text of the error is checked: it must
    // name the file. QFAIL leaves the function if nothing was thrown.
    try {
        ::gravatexto(QStringLiteral("abc"), file);
        QFAIL("a write error was expected");
    } catch (const zop::Error& e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(file)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(file));
}

void TestTextFiles::gravatextoRefusesCharactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    // The emoji takes two UTF-16 units, D83D and DE00, but the error must name the one character
    // they form. The match is case-sensitive, so the hex digits are expected in lower case.
    QTest::newRow("emoji") << QStringLiteral("ok 😀") << QStringLiteral("U+1f600");
    QTest::newRow("Cyrillic") << QStringLiteral("Жx") << QStringLiteral("U+0416");
}

// Such a character is never written as "?": the write fails, names it and
// leaves the old file as it was.
void TestTextFiles::gravatextoRefusesCharactersOutsideTheCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    const QString file = path("termo.txt");
    put(file, "antigo");
    try {
        ::gravatexto(text, file);
        QFAIL("an error was expected");
    } catch (const zop::Error& e) {
        QVERIFY2(e.text().contains(named), qPrintable(e.text()));
    }
    QCOMPARE(bytesOf(file), QByteArray("antigo"));
}

void TestTextFiles::failureHalfWayKeepsTheOldFile_data()
{
    // Both sizes exceed the 4096-byte limit set in the test, so neither write can succeed.
    QTest::addColumn<int>("size");
    QTest::newRow("fails while writing") << 100000;
    // Small enough to sit in a write buffer until the final flush.
    QTest::newRow("fails in the last flush") << 10000;
}

// A disk that fills up in the middle of the write (here a file size limit)
// leaves the old file whole and no stray temporary file.
void TestTextFiles::failureHalfWayKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    QFETCH(int, size);
    const QString file = path("termo.txt");
    put(file, "texto antigo");
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);

    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a file passes the limit. Ignored, it leaves the
    // write to fail with an ordinary error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    rlimit small = old;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is kept in variables and checked later, because a failing check returns at once
    // and would leave the limit in force for the tests that follow.
    bool failed = false;
    QString message;
    try {
        ::gravatexto(QString(size, u'a'), file);
    } catch (const zop::Error& e) {
        failed = true;
        message = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(failed);
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)), qPrintable(message));
    QCOMPARE(bytesOf(file), QByteArray("texto antigo"));
    // This listing includes hidden files, so a temporary file whose name starts with a dot would
    // show as a difference.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), before);
#else
    QSKIP("needs a file size limit");
#endif
}

void TestTextFiles::tamanhoarquivo()
{
    // An empty file has size 0 and a missing one gives -1, so the two can be told apart.
    const QString file = path("a.bin");
    put(file, QByteArray(1234, 'z'));
    QCOMPARE(::tamanhoarquivo(file), qint64(1234));
    put(file, {});
    QCOMPARE(::tamanhoarquivo(file), qint64(0));
    QCOMPARE(::tamanhoarquivo(path("nada.bin")), qint64(-1));
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
