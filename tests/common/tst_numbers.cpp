/*
 * Checks the conversions between doubles and the texts shown to the operator or put into SQL,
 * almost wholly through tables of value and expected result. Shown texts use a point for thousands
 * and a comma for decimals, padded on the left to 14 characters; SQL texts use a decimal point and
 * no padding. Two rounding rules live side by side: money and five-decimal values round an exact
 * half to the even digit, weights round it away from zero. Parsing and formatting meet in
 * ajustavalor(), and bad text or non-finite values must raise zop::Error.
 */
#include "common/errors.h"
#include "common/numbers.h"

#include <QLocale>
#include <QTest>

#include <limits>

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void formatavalor_data();
    void formatavalor();
    void formata5casas_data();
    void formata5casas();
    void formatapeso_data();
    void formatapeso();
    void valorsql_data();
    void valorsql();
    void valorsqlKeepsTheRoundedValue_data();
    void valorsqlKeepsTheRoundedValue();
    void valortexto_data();
    void valortexto();
    void valortextoRefusesNonNumbers_data();
    void valortextoRefusesNonNumbers();
    void ajustavalor_data();
    void ajustavalor();
    void nonFiniteValuesFail();
};

void TestNumbers::formatavalor_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234.5 << "      1.234,50";
    // The discarded part is exactly one half, so the last kept digit decides: the 4 of 2,34 is
    // even and stays, while in the next row the 5 of 2,35 is odd and goes up to 6.
    QTest::newRow("half to even, down") << 2.345 << "          2,34";
    QTest::newRow("half to even, up") << 2.355 << "          2,36";
    QTest::newRow("zero") << 0.0 << "          0,00";
    QTest::newRow("above half") << 2.3451 << "          2,35";
    QTest::newRow("below half") << 2.3449999 << "          2,34";
    // The double nearest to 1.005 lies slightly below it. Whether taken as a half or as less, the
    // result is 1,00, since the 0 is even.
    QTest::newRow("binary noise below half") << 1.005 << "          1,00";
    // A discarded part within 0.00001 of one half is one half.
    QTest::newRow("within the tolerance above half") << 2.345000001 << "          2,34";
    // 235.499999 is below the half, and plain rounding would give 2,35. Within the tolerance it
    // counts as a half, and the odd 5 goes up to 6.
    QTest::newRow("within the tolerance below half") << 2.35499999 << "          2,36";
    QTest::newRow("negative within the tolerance") << -2.345000001 << "         -2,34";
    // 234.501 exceeds the half by 0.001, a hundred times the tolerance, so it rounds up normally.
    QTest::newRow("beyond the tolerance") << 2.34501 << "          2,35";
    QTest::newRow("exact binary half") << 0.125 << "          0,12";
    QTest::newRow("negative half even down") << -2.345 << "         -2,34";
    QTest::newRow("negative half even up") << -2.355 << "         -2,36";
    QTest::newRow("negative above half") << -2.3451 << "         -2,35";
    QTest::newRow("carry into thousands") << 999999.995 << "  1.000.000,00";
    // The sign is taken after rounding: once the value has become zero, no minus is shown.
    QTest::newRow("tiny negative has no minus") << -0.001 << "          0,00";
    QTest::newRow("widest that fits") << 999999999.99 << "999.999.999,99";
    QTest::newRow("widest negative that fits") << -99999999.99 << "-99.999.999,99";
    // The width of 14 is a minimum. This text needs 16 characters and gets them, because a cut
    // digit would show a wrong amount.
    QTest::newRow("too wide keeps every digit") << 1234567890.12 << "1.234.567.890,12";
    QTest::newRow("too wide negative") << -123456789.5 << "-123.456.789,50";
}

void TestNumbers::formatavalor()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::formatavalor(value), text);
}

void TestNumbers::formata5casas_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234.5 << "   1.234,50000";
    QTest::newRow("negative") << -0.1234 << "      -0,12340";
    QTest::newRow("half to even, up") << 0.123455 << "       0,12346";
    QTest::newRow("half to even, down") << 0.123445 << "       0,12344";
    QTest::newRow("above half") << 0.1234451 << "       0,12345";
    QTest::newRow("widest that fits") << 999999.99999 << "999.999,99999";
    QTest::newRow("too wide keeps every digit") << 1234567.12345 << "1.234.567,12345";
}

void TestNumbers::formata5casas()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The expected text is padded here because the 13 characters of 999.999,99999 need one more
    // blank. The 15 characters of 1.234.567,12345 stay whole, as rightJustified() does not
    // truncate by default.
    QCOMPARE(::formata5casas(value), text.rightJustified(14));
}

void TestNumbers::formatapeso_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Rounding to the even digit would give 1,234 here; this row and its negative twin pin the
    // different rule for weights.
    QTest::newRow("half away from zero") << 1.2345 << "         1,235";
    QTest::newRow("below half") << 1.2344 << "         1,234";
    QTest::newRow("negative half away from zero") << -1.2345 << "        -1,235";
    QTest::newRow("smallest that rounds up") << 0.0005 << "         0,001";
    QTest::newRow("zero") << 0.0 << "         0,000";
    QTest::newRow("widest that fits") << 12345678.9 << "12.345.678,900";
    QTest::newRow("too wide keeps every digit") << 123456789.0 << "123.456.789,000";
    QTest::newRow("too wide negative") << -12345678.9 << "-12.345.678,900";
}

void TestNumbers::formatapeso()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::formatapeso(value), text);
}

void TestNumbers::valorsql_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("sql");
    QTest::newRow("plain") << 12.5 << "12.50000";
    QTest::newRow("negative") << -0.1234 << "-0.12340";
    QTest::newRow("no thousands points") << 1234.5 << "1234.50000";
    QTest::newRow("zero") << 0.0 << "0.00000";
    // Same rounding as formata5casas(): 12345.5 units is a half and the 5 is odd, so it becomes
    // 12346.
    QTest::newRow("rounded half to even") << 0.123455 << "0.12346";
    QTest::newRow("too wide for the text") << 1234567.12345 << "1234567.12345";
    QTest::newRow("very large negative") << -98765432109.5 << "-98765432109.50000";
}

void TestNumbers::valorsql()
{
    QFETCH(double, value);
    QFETCH(QString, sql);
    QCOMPARE(::valorsql(value), sql);
}

// Whatever the magnitude, the SQL text reads back as the value rounded to
// five decimals: no digit is ever dropped.
void TestNumbers::valorsqlKeepsTheRoundedValue_data()
{
    QTest::addColumn<double>("value");
    for (double v : {1e6, -1e6, 123456789.123456, -5e12, 3.0e15, 42.0, -0.000004})
        QTest::addRow("%g", v) << v;
}

void TestNumbers::valorsqlKeepsTheRoundedValue()
{
    QFETCH(double, value);
    bool ok = false;
    // The C locale reads the decimal point whatever the settings of the machine.
    const double back = QLocale::c().toDouble(::valorsql(value), &ok);
    QVERIFY(ok);
    QCOMPARE(back, zop::arredondaAbnt(value, 5));
    // Rounding to five decimals moves a value by at most half a unit, 0.000005. The relative part
    // allows for the limited precision of large doubles: for 3.0e15 it adds 3, for 42.0 next to
    // nothing.
    QVERIFY(qAbs(back - value) <= 0.000005 + qAbs(value) * 1e-15);
}

void TestNumbers::valortexto_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("currency, blanks and points") << "R$ 1.234,56" << 1234.56;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-3,5" << -3.5;
    QTest::newRow("whole") << "12" << 12.0;
    // A point is always a thousands mark and never a decimal one, so this reads as 1234 and not as
    // 1.234.
    QTest::newRow("thousands point only") << "1.234" << 1234.0;
    QTest::newRow("decimals only") << ",5" << 0.5;
    QTest::newRow("trailing comma") << "7," << 7.0;
    QTest::newRow("formatted money") << "      1.234,50" << 1234.5;
}

void TestNumbers::valortexto()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::valortexto(text), value);
}

void TestNumbers::valortextoRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two commas") << "1,2,3";
    QTest::newRow("no digits") << "abc";
    QTest::newRow("currency only") << "R$";
    // Blanks alone are refused, although a wholly empty text is read as zero.
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("minus inside") << "1-2";
    QTest::newRow("two minus signs") << "--1";
    QTest::newRow("minus alone") << "-";
}

void TestNumbers::valortextoRefusesNonNumbers()
{
    QFETCH(QString, text);
    try {
        ::valortexto(text);
        QFAIL("a conversion error was expected");
    } catch (const zop::Error& e) {
        // The message must quote the text exactly as given, for instance "1,2,3" with its
        // quotation marks, so the operator can see which entry was refused.
        QVERIFY2(e.text().contains(u'"' + text + u'"'), qPrintable(e.text()));
    }
}

void TestNumbers::ajustavalor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("retyped") << "R$ 1.234,56" << "      1.234,56";
    // The text is parsed and then formatted, so the money rounding applies: 2,345 is a half after
    // the even 4 and becomes 2,34.
    QTest::newRow("rounded") << "2,345" << "          2,34";
    QTest::newRow("empty") << "" << "          0,00";
    QTest::newRow("negative") << "-3,5" << "         -3,50";
}

void TestNumbers::ajustavalor()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QCOMPARE(::ajustavalor(typed), text);
}

void TestNumbers::nonFiniteValuesFail()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and the infinities have no digits to show. Throwing keeps them from reaching a screen or
    // an SQL statement as text.
    QVERIFY_THROWS_EXCEPTION(zop::Error, ::formatavalor(nan));
    QVERIFY_THROWS_EXCEPTION(zop::Error, ::formata5casas(inf));
    QVERIFY_THROWS_EXCEPTION(zop::Error, ::formatapeso(-inf));
    QVERIFY_THROWS_EXCEPTION(zop::Error, ::valorsql(nan));
}

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
