// The checks behind the PIX key hint: each key type, right and wrong keys.
#include "screens/pix/pixkeycheck.h"

#include <QTest>

using namespace zop::screens::pix;

// Table-driven tests of keyProblem, which takes a key type as an int and a key, and answers with a
// hint, empty when there is nothing to report. Each row of keys_data names the start of the
// expected hint, so the rest of the sentence may change without touching the table. The digit
// functions are also called directly in checkDigitsAlone, with input of the wrong shape.
class TstPixKeyCheck : public QObject {
    Q_OBJECT

private slots:
    // The position of a name in this list is the number of its type, from 0 for CPF to 4 for the
    // random key. The provider pages store that position, so a new order would change the meaning
    // of stored numbers.
    void typesInTheCentralBanksOrder()
    {
        QCOMPARE(keyTypeNames(), QStringList({"CPF", "CNPJ", "Telefone", "E-mail", "Chave aleatória"}));
        QCOMPARE(int(KeyType::Random), 4);
    }

    void keys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        // The start of the hint; "" when the key looks right.
        QTest::addColumn<QString>("problem");

        const int cpf = int(KeyType::Cpf), cnpj = int(KeyType::Cnpj), phone = int(KeyType::Phone),
                  email = int(KeyType::Email), random = int(KeyType::Random);
        // -1 is what a combo box gives when nothing is chosen; without a type there is nothing to
        // check the key against.
        QTest::newRow("no type") << -1 << "qualquer coisa" << "";
        QTest::newRow("type past the list") << 5 << "qualquer coisa" << "";
        // An empty key gives no hint, even with a type chosen, although it has no 11 digits.
        QTest::newRow("empty key") << cpf << "" << "";

        QTest::newRow("cpf right") << cpf << "52998224725" << "";
        // The first weighted sum is 210, which leaves 1 when divided by 11; 11 - 1 = 10 does not
        // fit one digit and is written as 0.
        QTest::newRow("cpf right, 0 check digit") << cpf << "12345678909" << "";
        QTest::newRow("cpf first digit wrong") << cpf << "52998224735" << "CPF inválido";
        QTest::newRow("cpf second digit wrong") << cpf << "52998224726" << "CPF inválido";
        // The arithmetic alone would accept this key: the sums 54 and 65 both leave 10, giving
        // check digits 1 and 1. Equal digits therefore need a rule of their own.
        QTest::newRow("cpf all alike") << cpf << "11111111111" << "CPF inválido";
        QTest::newRow("cpf with punctuation") << cpf << "529.982.247-25" << "CPF: digite só";
        QTest::newRow("cpf short") << cpf << "5299822472" << "CPF: são 11 números; há 10";
        // The key is not trimmed: the trailing blank counts as a wrong character, and that hint
        // comes before the one about length.
        QTest::newRow("cpf blank at the end") << cpf << "52998224725 " << "CPF: digite só";

        QTest::newRow("cnpj right") << cnpj << "11222333000181" << "";
        // Letters count as their character code minus 48, so A is 17. The sums are 459 and 424,
        // leaving 8 and 6, hence 3 and 5.
        QTest::newRow("cnpj alphanumeric right") << cnpj << "12ABC34501DE35" << "";
        QTest::newRow("cnpj alphanumeric wrong") << cnpj << "12ABC34501DE36" << "CNPJ inválido";
        QTest::newRow("cnpj lower-case letters") << cnpj << "12abc34501de35" << "CNPJ: digite só";
        // Letters are allowed in the first twelve places; in the last two the key has the right
        // characters and length but fails as invalid.
        QTest::newRow("cnpj letter in check digits") << cnpj << "12ABC34501DE3A" << "CNPJ inválido";
        QTest::newRow("cnpj wrong") << cnpj << "11222333000182" << "CNPJ inválido";
        // A sum of 0 gives check digits 0 and 0, so the arithmetic would accept this one too.
        QTest::newRow("cnpj all zeros") << cnpj << "00000000000000" << "CNPJ inválido";
        QTest::newRow("cnpj punctuation") << cnpj << "11.222.333/0001-81" << "CNPJ: digite só";
        QTest::newRow("cnpj long") << cnpj << "112223330001810" << "CNPJ: são 14 caracteres; há 15";
        QTest::newRow("a cpf as cnpj") << cnpj << "52998224725" << "CNPJ: são 14";

        QTest::newRow("mobile") << phone << "+5551998765432" << "";
        QTest::newRow("landline") << phone << "+555132101234" << "";
        QTest::newRow("no country code") << phone << "51998765432" << "Telefone: comece com +55";
        QTest::newRow("other country") << phone << "+14155552671" << "Telefone: comece com +55";
        // Nine digits follow +55 here and twelve in the next row; the accepted rows have eleven
        // for a mobile and ten for a landline.
        QTest::newRow("too few digits") << phone << "+55519987654" << "Telefone: depois de +55 vêm o DDD";
        QTest::newRow("too many digits") << phone << "+55519987654321" << "Telefone: depois de +55 vêm o DDD";
        QTest::newRow("spaces") << phone << "+55 51 99876-5432" << "Telefone: depois de +55 vêm só números";
        QTest::newRow("area code with 0") << phone << "+5505998765432" << "Telefone: o DDD";

        QTest::newRow("e-mail") << email << "financeiro@loja.com.br" << "";
        QTest::newRow("e-mail with plus") << email << "pix+caixa1@loja-centro.com" << "";
        QTest::newRow("no at") << email << "loja.com.br" << "E-mail: é preciso";
        QTest::newRow("two ats") << email << "a@b@loja.com" << "E-mail: é preciso";
        QTest::newRow("nothing before at") << email << "@loja.com" << "E-mail: é preciso";
        QTest::newRow("nothing after at") << email << "loja@" << "E-mail: é preciso";
        QTest::newRow("domain without dot") << email << "loja@localhost" << "E-mail: o domínio";
        QTest::newRow("domain with blank") << email << "loja@lo ja.com" << "E-mail: o domínio";
        QTest::newRow("hyphen ending a label") << email << "loja@loja-.com" << "E-mail: o domínio";
        QTest::newRow("blank in the name") << email << "lo ja@loja.com" << "E-mail: o nome";
        // 70 letters plus the 9 characters of "@loja.com" make 79, two over the limit.
        QTest::newRow("too long") << email << QString(70, 'a') + "@loja.com" << "E-mail: no máximo 77";

        QTest::newRow("uuid") << random << "123e4567-e89b-12d3-a456-426614174000" << "";
        QTest::newRow("uuid capitals") << random << "123E4567-E89B-12D3-A456-426614174000" << "";
        QTest::newRow("uuid without hyphens") << random << "123e4567e89b12d3a456426614174000" << "Chave aleatória";
        QTest::newRow("uuid with braces") << random << "{123e4567-e89b-12d3-a456-426614174000}" << "Chave aleatória";
        QTest::newRow("uuid with g") << random << "123e4567-e89b-12d3-a456-42661417400g" << "Chave aleatória";
        QTest::newRow("uuid short") << random << "123e4567-e89b-12d3-a456-42661417400" << "Chave aleatória";
    }

    void keys()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QString, problem);
        const QString found = keyProblem(type, key);
        // The empty case needs its own branch: startsWith("") is true for any text, so a wrong
        // hint on a right key would pass.
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.startsWith(problem), qPrintable(found));
    }

    // Called without keyProblem's checks in front, the digit functions must themselves answer
    // false for a letter or a wrong length, here 12 characters for a CPF and 13 for a CNPJ.
    void checkDigitsAlone()
    {
        QVERIFY(cpfDigitsMatch("52998224725"));
        QVERIFY(!cpfDigitsMatch("5299822472X"));
        QVERIFY(!cpfDigitsMatch("529982247250"));
        QVERIFY(cnpjDigitsMatch("11222333000181"));
        QVERIFY(!cnpjDigitsMatch("1122233300018"));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstPixKeyCheck)
#include "tst_pixkeycheck.moc"
