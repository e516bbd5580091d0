/*
 * Checks small text helpers from tables of inputs and expected results: a data slot lists the
 * rows, and its partner makes one call and compares. The tests share no state, so a new case is
 * just a new row. The slots carry the names of the functions they check, which is why the calls
 * are written with :: or zop::; without it the name would mean the slot itself.
 */
#include "common/gtin.h"
#include "common/outsidetext.h"
#include "common/texts.h"

#include <QTest>

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void pegatag_data();
    void pegatag();
    void everdadeiro_data();
    void everdadeiro();
    void alinhadireita_data();
    void alinhadireita();
    void zerosesquerda_data();
    void zerosesquerda();
    void seentao();
    void validagtin_data();
    void validagtin();
    void visibleControls_data();
    void visibleControls();
};

void TestTexts::pegatag_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("value") << "status" << "<zop><resp><status>OK</status></resp></zop>" << "OK";
    // The content is returned as it stands: entities are not decoded and line breaks are not
    // trimmed.
    QTest::newRow("raw, no unescaping") << "texto" << "<texto>a &lt; b\r\n</texto>" << "a &lt; b\r\n";
    QTest::newRow("empty element") << "texto" << "<texto></texto>" << "";
    QTest::newRow("no closing tag") << "texto" << "<texto>abc" << "";
    // The first closing tag stands before the opening one, and that gives an empty result even
    // though a proper pair follows.
    QTest::newRow("closing before opening") << "a" << "</a><a>x</a>" << "";
    QTest::newRow("first of two") << "a" << "<a>1</a><a>2</a>" << "1";
    QTest::newRow("no opening tag") << "a" << "x</a>" << "";
    QTest::newRow("case matters") << "status" << "<STATUS>OK</STATUS>" << "";
    QTest::newRow("nested other tags kept") << "req" << "<req><x>1</x></req>" << "<x>1</x>";
}

void TestTexts::pegatag()
{
    QFETCH(QString, tag);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(::pegatag(tag, text), value);
}

void TestTexts::everdadeiro_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("truth");
    // Only the word itself counts, in any mix of case. Neither "1" nor a word with a blank in
    // front is taken as true.
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("mixed") << "tRuE" << true;
    QTest::newRow("one") << "1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("with blank") << " TRUE" << false;
}

void TestTexts::everdadeiro()
{
    QFETCH(QString, text);
    QFETCH(bool, truth);
    QCOMPARE(::everdadeiro(text), truth);
}

void TestTexts::alinhadireita_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("aligned");
    // The result is as wide as asked in each row: "abc" in 5 gets two blanks in front, and
    // "abcdef" in 3 keeps its right end, "def".
    QTest::newRow("padded") << "abc" << 5 << "  abc";
    QTest::newRow("exact") << "abc" << 3 << "abc";
    QTest::newRow("cut on the left") << "abcdef" << 3 << "def";
    QTest::newRow("empty") << "" << 2 << "  ";
    QTest::newRow("no width") << "abc" << 0 << "";
}

void TestTexts::alinhadireita()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, aligned);
    QCOMPARE(::alinhadireita(text, width), aligned);
}

void TestTexts::zerosesquerda_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << qint64(7) << 3 << "007";
    // A number too long for the width loses its leading digits without any error, so 12345 in 3
    // places reads 345. The caller has to choose a width that fits.
    QTest::newRow("leading digits cut") << qint64(12345) << 3 << "345";
    QTest::newRow("zero") << qint64(0) << 2 << "00";
    QTest::newRow("exact") << qint64(999) << 3 << "999";
}

void TestTexts::zerosesquerda()
{
    QFETCH(qint64, number);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(::zerosesquerda(number, width), text);
}

void TestTexts::seentao()
{
    // True picks the second argument and false the third, tried here with string literals, numbers
    // and QString values.
    QCOMPARE(::seentao(true, "true", "false"), QStringLiteral("true"));
    QCOMPARE(::seentao(false, "-1", "0"), QStringLiteral("0"));
    QCOMPARE(::seentao(false, 1.5, 2.5), 2.5);
    QCOMPARE(::seentao(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
}

void TestTexts::validagtin_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // The check digit completes a weighted sum to a multiple of ten. Weights 1 and 3 in turn over
    // the first twelve digits give 89, so the last digit must be 1, and the row ending in 2 is
    // refused.
    QTest::newRow("GTIN-13") << "4006381333931" << true;
    QTest::newRow("GTIN-13 Brazil") << "7891000315507" << true;
    // Dots, hyphens and slashes between the digits are ignored, whereas a blank or a letter makes
    // the code invalid.
    QTest::newRow("GTIN-13 with punctuation") << "400-6381.333/931" << true;
    QTest::newRow("GTIN-13 other check digit") << "4006381333932" << false;
    QTest::newRow("GTIN-8") << "96385074" << true;
    QTest::newRow("GTIN-8 wrong") << "96385075" << false;
    // The code is handled as text, so its leading zero counts towards the length of 12.
    QTest::newRow("GTIN-12") << "036000291452" << true;
    QTest::newRow("GTIN-12 wrong") << "036000291453" << false;
    QTest::newRow("GTIN-14") << "10012345000017" << true;
    QTest::newRow("GTIN-14 wrong") << "10012345000018" << false;
    // Ten digits is not a GTIN length, so the code is invalid whatever its last digit.
    QTest::newRow("10 digits") << "4006381333" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letter") << "40063813339A1" << false;
    QTest::newRow("blank inside") << "400638 1333931" << false;
    QTest::newRow("only punctuation") << "..--//" << false;
}

void TestTexts::validagtin()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(::validagtin(code), valid);
}

// What comes from outside is shown with its controls and direction marks
// visible; markup stays text (the label is plain) and line breaks stay.
void TestTexts::visibleControls_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text") << QStringLiteral("LOJA CENTRO LTDA") << QStringLiteral("LOJA CENTRO LTDA");
    QTest::newRow("markup stays text") << QStringLiteral("<b>X</b><img src='file:///etc'>")
                                       << QStringLiteral("<b>X</b><img src='file:///etc'>");
    // Control characters become the Unicode pictures for them, found at 0x2400 plus the code:
    // escape, 0x1B, gives U+241B and bell, 0x07, gives U+2407.
    QTest::newRow("escape and bell") << QStringLiteral("a\x1b[2Jb\x07") << QStringLiteral("a\u241b[2Jb\u2407");
    // The NUL is put in through arg() so that it is part of the QString. DEL has its picture at
    // U+2421, outside the simple sum.
    QTest::newRow("NUL and DEL") << QString(QStringLiteral("a%1b\x7f")).arg(QChar(0)) << QStringLiteral("a\u2400b\u2421");
    // Direction marks have no picture, so the code point is spelled out between angle brackets;
    // the text then reads in its true order.
    QTest::newRow("right-to-left override") << QStringLiteral("fdp.\u202Eexe") << QStringLiteral("fdp.<U+202E>exe");
    QTest::newRow("isolate and zero width") << QStringLiteral("a\u2067b\u200Bc") << QStringLiteral("a<U+2067>b<U+200B>c");
    QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QStringLiteral("a<U+009B>b");
    QTest::newRow("line breaks stay") << QStringLiteral("um\r\ndois\ntrês") << QStringLiteral("um\ndois\ntrês");
    // A carriage return is dropped when a line feed follows, as in the row above, but shown when
    // it stands alone.
    QTest::newRow("lone carriage return") << QStringLiteral("um\rdois") << QStringLiteral("um\u240ddois");
}

void TestTexts::visibleControls()
{
    QFETCH(QString, outside);
    QFETCH(QString, shown);
    QCOMPARE(zop::visibleControls(outside), shown);
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
