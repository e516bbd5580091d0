// The network search for the database server, over loopback addresses only.
#include "discoverypeers.h"
#include "screens/database/buscaservidor.h"
#include "support/scriptedui.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace zop;
using namespace zop::test;

// Each test sets up a ScriptedUi and a DiscoveryPeers, calls buscaservidor() and compares the
// returned name with the notices, dialogs and alerts the ScriptedUi recorded. DiscoveryPeers
// replaces the local address and the reverse lookup while it lives, so it has to be there during
// the search. Answers to the choice dialog are queued before the call, since the dialog opens and
// closes inside it. An empty result covers nothing found, a cancelled choice and a stopped search,
// and the recorded alerts tell some of these apart.
class TestBuscaservidor : public QObject {
    Q_OBJECT
private slots:
    void nothingAnswersNothingFound()
    {
        ScriptedUi ui;
        // Needed even with no server added: it fixes the local address, which decides the range
        // that is searched.
        DiscoveryPeers peers;
        QCOMPARE(buscaservidor(), QString());
        QVERIFY(ui.modalTitles.isEmpty());
        // Opened once and closed again by the time the search returns.
        QCOMPARE(ui.noticesOpened, 1);
        QCOMPARE(ui.noticesOpen, 0);
        QCOMPARE(ui.noticeTexts.mid(0, 2),
                 (QStringList{QStringLiteral("Examinando computadores na rede..."), QStringLiteral("Aguarde !!!")}));
        // The progress lines begin at index 3. mid() gives an empty list if there are fewer texts,
        // so emptiness is checked before front().
        const QStringList progress = ui.noticeTexts.mid(3);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.front(), QStringLiteral("Consultando IP 127.0.0.2"));
        for (const QString& t : progress)
            QVERIFY2(t.startsWith(QStringLiteral("Consultando IP 127.0.0.")), qPrintable(t));
        // Nothing found is said, with the range searched and how long it took.
        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].kind, 0);
        // Anchored at both ends, so extra text fails too. The time varies between runs and only
        // its form is fixed: digits, a decimal comma and one digit, as in "3,4 segundos".
        static const QRegularExpression said(QRegularExpression::anchoredPattern(
            QStringLiteral("Nenhum servidor encontrado\\.\n"
                           "Endereços examinados: 127\\.0\\.0\\.2 a 127\\.0\\.0\\.255, portas 12004 e 12005\\.\n"
                           "Tempo da busca: [0-9]+,[0-9] segundos\\.")));
        QVERIFY2(said.match(ui.alerts[0].message).hasMatch(), qPrintable(ui.alerts[0].message));
    }

    // A search that found a server says nothing more.
    void aFoundServerIsNotTold()
    {
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.9"), QStringLiteral("servidor9")));
        QCOMPARE(buscaservidor(), QStringLiteral("servidor9"));
        QVERIFY(ui.alerts.isEmpty());
    }

    void oneServerIsReturned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("by its name") << QStringLiteral("servidor7") << QStringLiteral("servidor7");
        // An empty name in the table reads the same as an address with no entry, so the search
        // falls back to the address itself.
        QTest::newRow("no reverse name: by its address") << QString() << QStringLiteral("127.0.0.7");
    }

    void oneServerIsReturned()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.7"), name));
        QCOMPARE(buscaservidor(), expected);
        // With a single server there is nothing to choose, so no dialog opens.
        QVERIFY(ui.modalTitles.isEmpty());
    }

    void aHostOnlyOnTheFirstPortAndAddressOneAreNotServers()
    {
        ScriptedUi ui;
        DiscoveryPeers peers;
        // Listens on 12004 only; a server must answer on 12005 as well.
        QVERIFY(peers.add(QStringLiteral("127.0.0.6"), QStringLiteral("meio"), false));
        // Answers on both ports but lies outside the searched range, which starts at 127.0.0.2.
        QVERIFY(peers.add(QStringLiteral("127.0.0.1"), QStringLiteral("endereco1")));
        QVERIFY(peers.add(QStringLiteral("127.0.0.8"), QStringLiteral("servidor8")));
        QCOMPARE(buscaservidor(), QStringLiteral("servidor8"));
        // If either of the other two had counted, there would be two candidates and a choice
        // dialog.
        QVERIFY(ui.modalTitles.isEmpty());
    }

    void twoServersAreOfferedInAddressOrder_data()
    {
        QTest::addColumn<int>("row");      // -1: no line chosen
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("second line, Ok") << 1 << QStringLiteral("btok") << QStringLiteral("servidor250");
        QTest::newRow("first line, Ok") << 0 << QStringLiteral("btok") << QStringLiteral("servidor5");
        QTest::newRow("no line, Ok cancels") << -1 << QStringLiteral("btok") << QString();
        QTest::newRow("a line, Cancelar") << 0 << QStringLiteral("btcancelar") << QString();
    }

    void twoServersAreOfferedInAddressOrder()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.250"), QStringLiteral("servidor250")));
        QVERIFY(peers.add(QStringLiteral("127.0.0.5"), QStringLiteral("servidor5")));
        QStringList shown;
        // Captures by reference, which holds because the handler runs inside the buscaservidor()
        // call below, while these locals still exist.
        ui.modalHandlers.enqueue([&](QDialog& d) {
            auto* lista = d.findChild<QListWidget*>(QStringLiteral("lista"));
            QVERIFY(lista);
            for (int i = 0; i < lista->count(); ++i)
                shown << lista->item(i)->text();
            // Row -1 leaves the list without a selection, the case where Ok has nothing to return.
            if (row >= 0)
                lista->item(row)->setSelected(true);
            d.findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(buscaservidor(), expected);
        QCOMPARE(ui.modalTitles, QStringList{QStringLiteral("Selecionar servidor de Banco de dados")});
        // Filled by the handler, so this also fails if the dialog never opened.
        QCOMPARE(shown, (QStringList{QStringLiteral("servidor5"), QStringLiteral("servidor250")}));
    }

    void enterAndEscOnTheChoice()
    {
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.3"), QStringLiteral("a")));
        QVERIFY(peers.add(QStringLiteral("127.0.0.4"), QStringLiteral("b")));
        ui.modalHandlers.enqueue([](QDialog& d) {
            auto* lista = d.findChild<QListWidget*>(QStringLiteral("lista"));
            lista->item(1)->setSelected(true);
            // The key goes to the list, not to a button, and has to accept the selected line.
            QTest::keyClick(lista, Qt::Key_Return);
        });
        QCOMPARE(buscaservidor(), QStringLiteral("b"));
        ui.modalHandlers.enqueue([](QDialog& d) {
            auto* lista = d.findChild<QListWidget*>(QStringLiteral("lista"));
            // The same line is selected as in the first round, so the empty result comes from Esc
            // and not from a missing selection.
            lista->item(1)->setSelected(true);
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        QCOMPARE(buscaservidor(), QString());
    }

    void cancelStopsTheSearch()
    {
        ScriptedUi ui;
        // Has to be set before the search starts, as the call does not return until the search is
        // over.
        ui.cancelNoticeAfter = 1;
        DiscoveryPeers peers;
        // This server would be found by a full search, so the empty result shows that the search
        // really stopped.
        QVERIFY(peers.add(QStringLiteral("127.0.0.9"), QStringLiteral("servidor9")));
        QCOMPARE(buscaservidor(), QString());
        QVERIFY(ui.modalTitles.isEmpty());
        QCOMPARE(ui.noticesOpen, 0);
        // Stopped by the operator: not told as "nothing found".
        QVERIFY(ui.alerts.isEmpty());
    }

    void aLocalAddressWithoutNetworkProbesNothing_data()
    {
        QTest::addColumn<QString>("local");
        QTest::newRow("none") << QString();
        // Without dots there is no network part to put a last number after.
        QTest::newRow("not dotted") << QStringLiteral("localhost");
    }

    void aLocalAddressWithoutNetworkProbesNothing()
    {
        QFETCH(QString, local);
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.9"), QStringLiteral("servidor9")));
        // Must come after peers is built, since its constructor sets 127.0.0.1. The lambda holds
        // its own copy of the text, and the destructor of peers removes this source too.
        setLocalAddressSource([local] { return local; });
        QCOMPARE(buscaservidor(), QString());
        QCOMPARE(ui.noticesOpen, 0);
        // No address is made of such a prefix, so no probe and no progress.
        for (const QString& t : ui.noticeTexts)
            QVERIFY2(!t.startsWith(QStringLiteral("Consultando IP")), qPrintable(t));
    }
};

#include "support/testmain.h"
// Unlike a guiless test, this one needs a widget application: the choice dialog and its list are
// created in this process.
QTEST_MAIN(TestBuscaservidor)
#include "tst_buscaservidor.moc"
