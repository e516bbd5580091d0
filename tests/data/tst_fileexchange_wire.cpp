// How the file service's documents are built, prepared for the wire and read back.
#include "data/fileexchange.h"

#include <QTest>

using namespace zop::fileservice;

class TestFileExchangeWire : public QObject {
    Q_OBJECT
private slots:
    void requestDocuments()
    {
        QCOMPARE(readRequest(QStringLiteral("c:\\zop\\tr71-k\\dados\\documentos"), QStringLiteral("termo.txt")),
                 QStringLiteral("<zop><req><tpreq>RECTXT</tpreq><pasta>c:\\zop\\tr71-k\\dados\\documentos</pasta>"
                                "<arquivo>termo.txt</arquivo></req></zop>"));
        // Values go in as they are: line breaks and markup included.
        QCOMPARE(writeRequest(QStringLiteral("a\r\n<b>"), QStringLiteral("p"), QStringLiteral("f.txt")),
                 QStringLiteral("<zop><req><tpreq>ENVIO</tpreq><pasta>p</pasta><arquivo>f.txt</arquivo>"
                                "<texto>a\r\n<b></texto></req></zop>"));
    }

    void formBody_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no equals: unchanged")
            << QStringLiteral("<zop><texto>a b\r\nc*#%[]</texto></zop>")
            << QByteArray("<zop><texto>a b\r\nc*#%[]</texto></zop>");
        QTest::newRow("after the first equals, encoded; before, as is")
            << QStringLiteral("<a> b=c d=*#%<>[]&+\r\n!~")
            << QByteArray("<a> b=c%20d=%2A%23%25%3C%3E%5B%5D&+%0D%0A!~");
        QTest::newRow("UTF-8 bytes of each character")
            << QStringLiteral("x=ç€\U0001F600")
            << QByteArray("x=%C3%A7%E2%82%AC%F0%9F%98%80");
        QTest::newRow("outside the encoded part, above 127 becomes ?")
            << QStringLiteral("ação=ação")
            << QByteArray("a??o=a%C3%A7%C3%A3o");
        QTest::newRow("code 128 is kept by the encoder, then made 7-bit")
            << (QStringLiteral("x=a") + QChar(0x80) + QStringLiteral("b"))
            << QByteArray("x=a?b");
        QTest::newRow("blanks and controls at the ends are trimmed")
            << QStringLiteral(" \t\r\n<zop>a b</zop>\r\n \x01")
            << QByteArray("<zop>a b</zop>");
        QTest::newRow("trailing encoded blank survives the trim")
            << QStringLiteral("x=a ")
            << QByteArray("x=a%20");
    }

    void formBody()
    {
        QFETCH(QString, document);
        QFETCH(QByteArray, body);
        QCOMPARE(zop::fileservice::formBody(document), body);
    }

    void lostCharacters_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("ascii") << QStringLiteral("<texto>abc</texto>") << QStringList();
        QTest::newRow("accent without equals") << QStringLiteral("<texto>não</texto>") << QStringList{"ã"};
        QTest::newRow("accent after equals is encoded") << QStringLiteral("<texto>a=não</texto>") << QStringList();
        QTest::newRow("accent before equals") << QStringLiteral("<texto>preço=1</texto>") << QStringList{"ç"};
        QTest::newRow("each once, in order") << QStringLiteral("<texto>Ação é ação ç=é</texto>")
                                             << QStringList{"ç", "ã", "é"};
        QTest::newRow("a character beyond 16 bits is one") << QStringLiteral("<texto>😀 a</texto>")
                                                           << QStringList{QStringLiteral("😀")};
        QTest::newRow("code 128 is lost after the equals too")
            << (QStringLiteral("x=a") + QChar(0x80) + QStringLiteral("b")) << QStringList{QString(QChar(0x80))};
    }

    void lostCharacters()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, lost);
        QCOMPARE(zop::fileservice::lostCharacters(document), lost);
        // What is listed is exactly what formBody() turns into "?".
        QString rest = document;
        for (const QString& c : lost)
            rest.remove(c);
        QCOMPARE(zop::fileservice::formBody(rest).count('?'), rest.count(u'?'));
        QCOMPARE(zop::fileservice::formBody(document).count('?') > document.count(u'?'), !lost.isEmpty());
    }

    // Each lost character with what a replacing write sends, and that text as it is sent.
    void lostInTextAndTheirReplacements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("sent");
        const QString folder = QStringLiteral("c:\\zop\\dados\\documentos");
        QTest::newRow("nothing lost") << QStringLiteral("Obrigado!\r\n") << folder << QStringList()
                                      << QStringLiteral("Obrigado!\r\n");
        QTest::newRow("accents lose only their accent")
            << QStringLiteral("Declaração: NÃO há garantia") << folder
            << QStringList{"ç", "c", "ã", "a", "Ã", "A", "á", "a"} << QStringLiteral("Declaracao: NAO ha garantia");
        QTest::newRow("after the first equals the text travels whole")
            << QStringLiteral("Preço = R$ 10, à vista") << folder << QStringList{"ç", "c"}
            << QStringLiteral("Preco = R$ 10, à vista");
        QTest::newRow("plain forms and question marks")
            << QStringLiteral("1º “nota” – 5€ … ½") << folder
            << QStringList{"º", "o", "“", "\"", "”", "\"", "–", "-", "€", "?", "…", "...", "½", "?"}
            << QStringLiteral("1o \"nota\" - 5? ... ?");
        QTest::newRow("an equals in the folder lets everything travel")
            << QStringLiteral("não") << QStringLiteral("c:\\a=b") << QStringList() << QStringLiteral("não");
    }

    void lostInTextAndTheirReplacements()
    {
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(QStringList, pairs);
        QFETCH(QString, sent);
        const QString file = QStringLiteral("termo.txt");
        QStringList found;
        for (const auto& c : lostInText(text, folder, file))
            found << c.character << c.replacement;
        QCOMPARE(found, pairs);
        QCOMPARE(withLostReplaced(text, folder, file), sent);
        QVERIFY(lostInText(sent, folder, file).isEmpty());
        QCOMPARE(replaceQuestion(text, folder, file).isEmpty(), pairs.isEmpty());
    }

    void replaceQuestionListsTheSwaps()
    {
        QCOMPARE(replaceQuestion(QStringLiteral("não €"), QStringLiteral("p"), QStringLiteral("termo.txt")),
                 QStringLiteral("O servidor não recebe alguns caracteres de termo.txt. Enviar o texto trocando "
                                "\"ã\" por \"a\", \"€\" por \"?\"? Sem a troca, o texto do servidor fica como está ?!"));
    }

    void closingTagIn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::newRow("none") << QStringLiteral("a <texto> b </text>") << QString();
        QTest::newRow("texto") << QStringLiteral("a</texto>b") << QStringLiteral("</texto>");
        QTest::newRow("any case") << QStringLiteral("a</TeXtO>") << QStringLiteral("</texto>");
        QTest::newRow("req") << QStringLiteral("</req>") << QStringLiteral("</req>");
        QTest::newRow("zop") << QStringLiteral("x</Zop>y") << QStringLiteral("</zop>");
    }

    void closingTagIn()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QCOMPARE(zop::fileservice::closingTagIn(text), tag);
    }

    void decodeReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::newRow("no charset: ISO-8859-1") << QByteArray("a\xE7\xE3o") << QByteArray("text/xml")
                                                << QStringLiteral("ação");
        QTest::newRow("no content type") << QByteArray("\xE7") << QByteArray() << QStringLiteral("ç");
        QTest::newRow("utf-8") << QByteArray("a\xC3\xA7\xC3\xA3o \xE2\x82\xAC")
                               << QByteArray("text/xml; charset=utf-8") << QStringLiteral("ação €");
        QTest::newRow("quoted, upper case") << QByteArray("\xC3\xA7") << QByteArray("text/html;Charset=\"UTF-8\"")
                                            << QStringLiteral("ç");
        QTest::newRow("windows-1252") << QByteArray("\x80 \xE7") << QByteArray("text/xml; charset=windows-1252")
                                      << QStringLiteral("€ ç");
        QTest::newRow("unknown charset: ISO-8859-1") << QByteArray("\xE7") << QByteArray("text/xml; charset=x-nada")
                                                     << QStringLiteral("ç");
    }

    void decodeReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QCOMPARE(zop::fileservice::decodeReply(body, contentType), text);
    }

    void replyText_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("<zop><resp><status>OK</status><texto>a\r\n</texto></resp></zop>")
                               << QStringLiteral("a\r\n");
        QTest::newRow("text holding the closing tag comes back whole")
            << QStringLiteral("<zop><resp><status>OK</status><texto>a</texto>b</texto></resp></zop>")
            << QStringLiteral("a</texto>b");
        QTest::newRow("no texto") << QStringLiteral("<zop><resp><status>OK</status></resp></zop>") << QString();
        QTest::newRow("closing before opening") << QStringLiteral("</texto><texto>a") << QString();
        QTest::newRow("empty") << QStringLiteral("<texto></texto>") << QString();
    }

    void replyText()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QCOMPARE(zop::fileservice::replyText(reply), text);
    }
};

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestFileExchangeWire)
#include "tst_fileexchange_wire.moc"
