// "Histórico de alterações": the changes of the terminal's database and the
// shop's together, newest first, narrowed by screen, field, operator,
// period and text; opened from the menu after the settings' login.
#include "support/scriptedui.h"
#include "support/testdb.h"

#include "app/frmprinc.h"
#include "app/history/frmhistorico.h"
#include "data/history/changelog.h"
#include "data/provisioning.h"
#include "data/schemaupgrade.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using zop::test::ScriptedUi;
using zop::test::TestTerminal;

namespace {

// Takes only what the filters look at; terminal, host, table and column are the same for every
// change. The texts are read as UTF-8 because captions such as "Série" have accents.
history::Change change(const QDateTime& local, const char* screen, const char* caption, const char* who,
                       const char* before, const char* after)
{
    history::Change c;
    // Tests give local times, while the record holds UTC.
    c.when = local.toUTC();
    c.terminal = QStringLiteral("/home/caixa1");
    c.host = QStringLiteral("caixa1");
    c.operatorCode = QString::fromUtf8(who);
    c.screen = QString::fromUtf8(screen);
    c.caption = QString::fromUtf8(caption);
    c.table = QStringLiteral("confignf");
    c.column = QStringLiteral("campo");
    c.before = QString::fromUtf8(before);
    c.after = QString::fromUtf8(after);
    return c;
}

// One fixed month, so the day and hour alone decide the order of the changes.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

// Two databases as a terminal and its shop keep them.
struct Databases {
    Databases() : terminal(QStringLiteral("hist_terminal")), shop(QStringLiteral("hist_shop"))
    {
        terminal.openSqlite(folder.filePath(QStringLiteral("terminal.db")));
        // The file is new and empty, so its schema must be brought up before a change can be
        // appended.
        db::upgradeSchema(terminal, db::Scope::Local);
        shop.openSqlite(folder.filePath(QStringLiteral("sistema.db")));
        db::upgradeSchema(shop, db::Scope::System);
        // The new values v1 to v4 number the changes by date, and the shop holds the oldest and
        // the newest. Newest first is v4, v3, v2, v1 only if both databases are merged by time;
        // one listed after the other would give v4, v1, v3, v2.
        history::append(shop, {change(at(1, 10), "NFCe", "Série", "ADM", "1", "v1")});
        history::append(terminal, {change(at(5, 9), "NFCe", "Número", "JOAO", "", "v2"),
                                   change(at(10, 15), "Impressoras", "Impressora", "ADM", "EPSON TM-T20", "v3")});
        history::append(shop, {change(at(12, 8), "PIX e Pin-Pad", "Chave PIX", "root", "", "v4")});
    }
    // Declared before the databases: members are destroyed in reverse order, so both databases go
    // before their folder is removed.
    QTemporaryDir folder;
    db::Database terminal;
    db::Database shop;
};

// The "Novo" column of every row the window lists.
QStringList listed(const Tfrmhistorico& window)
{
    const QAbstractItemModel* m = window.grade()->model();
    // Found by its heading, so the order of the columns does not matter. If no heading matches, -1
    // gives an invalid index and empty texts, and the caller's comparison fails.
    int column = -1;
    for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString() == QLatin1String("Novo"))
            column = i;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

// An empty text leaves the list as it is, which is how a data row says that it does not use this
// filter.
void choose(QComboBox* list, const QString& text)
{
    if (text.isEmpty())
        return;
    const int at = list->findText(text);
    // Neither -1, for a text not found, nor the first entry is accepted: a filter value has to
    // stand below the first entry.
    QVERIFY2(at > 0, qPrintable(text));
    list->setCurrentIndex(at);
}

} // namespace

// `filters` runs the window alone over the two databases, one row for each filter and one for two
// together; the next slot takes the shop's table away, and the last goes through the menu with its
// login. The windows' contents are read by listed(), so each comparison checks the order of the
// rows as well as which ones are there.
class TstHistorico : public QObject {
    Q_OBJECT

private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // An invalid date, for which filters() leaves the date box alone.
        const QDate none;
        QTest::newRow("everything, newest first") << "" << "" << "" << none << none << "" << QStringList{"v4", "v3", "v2", "v1"};
        QTest::newRow("screen") << "NFCe" << "" << "" << none << none << "" << QStringList{"v2", "v1"};
        QTest::newRow("field") << "" << "Série" << "" << none << none << "" << QStringList{"v1"};
        // ADM made one change in each database, so the filter has to reach both.
        QTest::newRow("operator") << "" << "" << "ADM" << none << none << "" << QStringList{"v3", "v1"};
        // v2 is from day 5 at 9:00 and v3 from day 10 at 15:00; an end taken as the start of day
        // 10 would lose v3.
        QTest::newRow("period, both days included")
            << "" << "" << "" << QDate(2026, 11, 5) << QDate(2026, 11, 10) << "" << QStringList{"v3", "v2"};
        // Only the old value of v3, "EPSON TM-T20", contains this text, and in capitals.
        QTest::newRow("text in the old value, any case") << "" << "" << "" << none << none << "epson" << QStringList{"v3"};
        // The filters add up: the screen leaves v2 and v1, and the operator then leaves v2.
        QTest::newRow("screen and operator") << "NFCe" << "" << "JOAO" << none << none << "" << QStringList{"v2"};
        QTest::newRow("text found nowhere") << "" << "" << "" << none << none << "GERTRUDES" << QStringList{};
    }

    void filters()
    {
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, who);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Databases dbs;
        Tfrmhistorico window(dbs.terminal, &dbs.shop);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Histórico de alterações"));
        // The untouched window must list everything first, so the dates its period boxes start
        // with may not hide a change.
        QCOMPARE(listed(window), (QStringList{"v4", "v3", "v2", "v1"}));

        choose(window.cbtela(), screen);
        choose(window.cbcampo(), caption);
        choose(window.cboperador(), who);
        if (from.isValid())
            window.dtinicio()->setDate(from);
        if (to.isValid())
            window.dtfim()->setDate(to);
        QTest::keyClicks(window.edtbusca(), text);
        // Compared with no wait after typing, so the list must already be narrowed when the last
        // key has been handled.
        QCOMPARE(listed(window), expected);

        // Esc closes, as its button says.
        QTest::keyClick(window.edtbusca(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // A shop without a history table of its own: the terminal's alone.
    void shopWithoutHistory()
    {
        Databases dbs;
        dbs.shop.run(QStringLiteral("DROP TABLE zop_historico"));
        // The table was dropped with plain SQL, so what the object remembers of the database is
        // cleared before the window reads it.
        dbs.shop.forgetCatalogue();
        Tfrmhistorico window(dbs.terminal, &dbs.shop);
        // v1 and v4 were the shop's and are gone with its table; the window must still open with
        // the other two.
        QCOMPARE(listed(window), (QStringList{"v3", "v2"}));
    }

    // The menu's entry below the others asks for the settings' login first.
    void openedFromTheMenuAfterTheLogin()
    {
        ScriptedUi ui;
        TestTerminal terminal;
        TestTerminal::provisionFolder(terminal.dataFolder());
        terminal.pointAtFolder(terminal.dataFolder());
        {
            // Lives in a block of its own, so this connection is gone before the menu opens the
            // same database.
            db::Database shop(QStringLiteral("hist_first"));
            shop.openSqlite(QDir(terminal.dataFolder()).filePath(Tdm::systemDatabaseFile()));
            db::createFirstOperator(shop, QStringLiteral("ADM"), QStringLiteral("Administrador"), QStringLiteral("SEGREDO"));
            history::append(shop, {change(at(3, 11), "NFe", "Série", "ADM", "1", "2")});
        }
        Tfrmprinc form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList seen;
        // Both handlers are queued before the click, in the order the windows open, because the
        // click returns only after both have closed.
        ui.modalHandlers.enqueue([](QDialog& login) {
            login.findChild<QLineEdit*>(QStringLiteral("edtuser"))->setText(QStringLiteral("ADM"));
            login.findChild<QLineEdit*>(QStringLiteral("edtsenha"))->setText(QStringLiteral("SEGREDO"));
            login.findChild<QPushButton*>(QStringLiteral("btok"))->click();
        });
        ui.modalHandlers.enqueue([&seen](QDialog& window) {
            // If another window came up, `seen` would stay empty and the comparison below would
            // fail; reject() runs either way, so the test does not hang.
            if (auto* h = qobject_cast<Tfrmhistorico*>(&window))
                seen = listed(*h);
            window.reject();
        });
        QTest::mouseClick(form.button(QStringLiteral("bthistorico")), Qt::LeftButton);
        QCOMPARE(ui.modalTitles, (QStringList{QStringLiteral("Segurança"), QStringLiteral("Histórico de alterações")}));
        // The new value of the single change appended above, read from the shop's file through the
        // menu.
        QCOMPARE(seen, QStringList{"2"});
        QVERIFY(ui.alerts.isEmpty());
        form.close();
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
