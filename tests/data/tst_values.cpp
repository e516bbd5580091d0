// Text forms of values and the cut of texts to their fields' widths.
#include "common/errors.h"
#include "data/displaytexts.h"
#include "data/schema.h"
#include "data/values.h"

#include <QTest>

// Inside a namespace of its own: the names of the data layer stay out of
// the other test files compiled in the same unit.
namespace tst_values {

using namespace zop;
using namespace zop::db;

// Qt Test runs a slot once per row of the slot named after it with _data, so a failing row leaves
// the others to run.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QVariant>("value");
        // FieldType goes through the table as an int and is cast back in text().
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("true") << QVariant(true) << int(FieldType::Boolean) << "True";
        QTest::newRow("false") << QVariant(false) << int(FieldType::Boolean) << "False";
        // A null boolean has empty text, so a reader can tell it from "False"; likewise a null
        // integer below is not "0".
        QTest::newRow("null boolean") << QVariant() << int(FieldType::Boolean) << "";
        // Both floats are exact in binary, so the expected text does not hang on rounding.
        QTest::newRow("decimal comma") << QVariant(12.5) << int(FieldType::Float) << "12,5";
        QTest::newRow("negative float") << QVariant(-0.25) << int(FieldType::Float) << "-0,25";
        QTest::newRow("integer") << QVariant(-42) << int(FieldType::Integer) << "-42";
        QTest::newRow("null integer") << QVariant() << int(FieldType::Integer) << "";
        QTest::newRow("null text") << QVariant() << int(FieldType::String) << "";
    }
    void text()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(valueText(value, FieldType(type)), text);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        // The stored value is compared through valueText, so these rows depend on both
        // conversions.
        QTest::addColumn<QString>("stored"); // text of the stored value
        // The width here is 15: of the 20 characters given, the last five are dropped without an
        // error.
        QTest::newRow("cut to width") << "path" << "idpdv1" << "1234567890ABCDEFGHIJ" << "1234567890ABCDE";
        // A fixed field is filled with blanks on the right: three digits and seven blanks make its
        // width of 10.
        QTest::newRow("fixed is padded") << "confignf" << "smtp_porta" << "587" << "587       ";
        QTest::newRow("fixed is cut") << "sistema" << "nro" << "12345678901" << "1234567890";
        // Null and not false: false would come back as "False".
        QTest::newRow("empty boolean is null") << "path" << "local" << "" << "";
        QTest::newRow("boolean text") << "path" << "local" << "true" << "True";
        // Beside a comma the point only groups thousands, so this is 1234.5; in the next row, with
        // no comma, the point is the decimal sign.
        QTest::newRow("float with comma") << "confignf" << "pGLP" << "1.234,5" << "1234,5";
        QTest::newRow("float with point") << "confignf" << "pGLP" << "3.25" << "3,25";
        // Blanks around the number are ignored.
        QTest::newRow("integer") << "path" << "TA_formaoperacao" << " 1 " << "1";
        QTest::newRow("memo keeps everything") << "path" << "Pix_PSPPixPdv_Token"
                                               << QString(300, QLatin1Char('x')) << QString(300, QLatin1Char('x'));
    }
    void fromText()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        // The pointer is checked before it is used, so a row naming an unknown field fails here
        // instead of crashing the run.
        const FieldDef* f = tableDef(table).field(field);
        QVERIFY(f);
        QCOMPARE(valueText(valueFromText(input, *f), f->type), stored);
    }

    void badTextNamesTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::newRow("letters in integer") << "TA_formaoperacao" << "1a";
        // This is 2 to the power 32, one past the largest unsigned 32-bit number, so a conversion
        // that dropped the high bits would store 0.
        QTest::newRow("beyond 32 bits") << "TA_formaoperacao" << "4294967296";
        // The Portuguese word for yes is refused rather than read as false or null.
        QTest::newRow("not a boolean") << "local" << "sim";
    }
    void badTextNamesTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        // The error is caught by hand because its text is checked as well as its type; the message
        // must quote both the field and the refused input.
        try {
            valueFromText(input, *tableDef(u"path").field(field));
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(field) && e.text().contains(input), qPrintable(e.text()));
        }
    }

    void displayTexts()
    {
        // Codes outside the list give an empty text on either side, 5 and -1 alike. A null must
        // not be taken as code 0, which would show "Linha de texto".
        QCOMPARE(descOperacao(0), QStringLiteral("Linha de texto"));
        QCOMPARE(descOperacao(4), QStringLiteral("QRCode"));
        QCOMPARE(descOperacao(5), QString());
        QCOMPARE(descOperacao(-1), QString());
        QCOMPARE(descOperacao(QVariant()), QString());
        QCOMPARE(descFonte(2), QStringLiteral("Cadastro de Clientes"));
        QCOMPARE(descFonte(5), QString());
        QCOMPARE(nomeEvento(6), QStringLiteral("SEM AÇÃO- Nenhum"));
        QCOMPARE(nomeEvento(7), QStringLiteral("Convênio"));
        QCOMPARE(nomeEvento(8), QString());
        // Amounts are right-aligned in 14 characters: ten blanks before 0,00 and six before
        // 1.234,50. Unlike the code texts above, a null amount shows as zero.
        QCOMPARE(moneyText(QVariant()), QStringLiteral("          0,00"));
        QCOMPARE(moneyText(1234.5), QStringLiteral("      1.234,50"));
    }

    void layoutsAreDeclaredOnce()
    {
        // Every table the screens use, with the key the engines need.
        for (const char* name : {"path", "iescpos", "confignf", "sistema", "funcion", "acessos", "formas",
                                 "etiquetas", "etiq1", "etiq2"})
            QVERIFY2(tableDef(QString::fromLatin1(name)).fields.size() > 1, name);
        // A table may have no key, in which case keyField() is empty and not an error; an unknown
        // table name, at the end, throws.
        QCOMPARE(tableDef(u"path").keyField(), QString());
        QCOMPARE(tableDef(u"formas").keyField(), QStringLiteral("codigo"));
        // A field can be declared in the layout without being stored.
        QVERIFY(!tableDef(u"path").field(u"desc_impressora_ta")->stored());
        QVERIFY(tableDef(u"confignf").field(u"smtp_host")->fixed);
        QCOMPARE(tableDef(u"path").field(u"DADOS")->width, 200);
        QVERIFY_THROWS_EXCEPTION(Error, tableDef(u"nada"));
    }
};

} // namespace tst_values

#include "support/testmain.h"
QTEST_GUILESS_MAIN(tst_values::TestValues)
#include "tst_values.moc"
