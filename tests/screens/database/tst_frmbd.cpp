// The database location screen as the installer works it.
#include "screens/registry.h"
#include "discoverypeers.h"
#include "data/provisioning.h"
#include "screens/database/frmbd.h"
#include "support/closedport.h"
#include "support/controls.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

// Drives a real Tfrmbd form the way a person would and checks three things: what its boxes show,
// what the terminal's `path` record holds afterwards, and what the user was told or asked. A test
// first makes a ScriptedUi, whose queues hold the answers and whose lists record the alerts and
// errors, then seeds `path`, opens the form, works controls found by object name and reads the
// record back with plain SQL. Answers have to be queued before the click that needs them. Tests
// that involve PostgreSQL also create their own database and drop it again.
const QString stored = QStringLiteral("select dados, local, ipserver, hostserver, banco, user, pw from path");

// findChild gives null when no push button has that name, so a renamed control shows up as a crash
// of the test rather than a failed comparison.
QPushButton* button(QWidget& form, const char* name)
{
    return form.findChild<QPushButton*>(QLatin1String(name));
}

// Types a server location into the boxes, nothing saved.
void typeServer(QWidget& form, const db::ServerLocation& where)
{
    // Unticking the box makes this a server location; left ticked, the form would work with the
    // data folder and ignore the server boxes when testing or saving.
    form.findChild<QCheckBox*>(QStringLiteral("cblocal"))->setChecked(false);
    form.findChild<QLineEdit*>(QStringLiteral("edtipserver"))->setText(where.host);
    // The number is written as text without any range check, so a port of 0 arrives in the box as
    // "0", which the "port out of range" row depends on.
    form.findChild<QLineEdit*>(QStringLiteral("edtportaserver"))->setText(QString::number(where.port));
    form.findChild<QLineEdit*>(QStringLiteral("edtusuarioserver"))->setText(where.user);
    form.findChild<QLineEdit*>(QStringLiteral("edtpwserver"))->setText(where.password);
    form.findChild<QLineEdit*>(QStringLiteral("edtbancoserver"))->setText(where.database);
}

QString storedText(TestTerminal& t, const QString& field)
{
    // The column name is spliced into the statement because a name cannot be a bound parameter, so
    // pass fixed column names here. A null column reads as an empty string, while a missing row
    // gives "<no record>"; a test that expects an empty column therefore fails if the record
    // itself is gone.
    QSqlQuery q = t.dm().dbdados.run(QStringLiteral("select %1 from path").arg(field));
    return q.next() ? q.value(0).toString() : QStringLiteral("<no record>");
}

// A shop's database on the test server, made as the admin command makes
// one, with one operator; dropped when it goes.
struct ServerShop {
    // The order matters: the database has to exist before it can be opened, and be provisioned
    // before an operator is added. That single operator is what the "com 1 operador" answer of
    // testConnection counts.
    ServerShop()
    {
        name = createPgDatabase();
        db::Database admin(QStringLiteral("zop_test_shop"));
        admin.openPostgres(pgServer(name));
        db::provisionNewShop(admin);
        db::createFirstOperator(admin, QStringLiteral("ADM"), QStringLiteral("Administrador"), QStringLiteral("S3NHA"));
    }
    // Tests declare the shop before their Opened, so the form and the terminal are destroyed first
    // and the database is dropped when nothing of the test uses it any more.
    ~ServerShop() { dropPgDatabase(name); }
    db::ServerLocation where() const { return pgServer(name); }
    QString name;
};

QCheckBox* cblocal(QWidget& form)
{
    return form.findChild<QCheckBox*>(QStringLiteral("cblocal"));
}

// A screen shown and active over a terminal whose `path` holds the given fields.
struct Opened {
    // The record is seeded before the form is made, so the form loads the given fields. A QVERIFY
    // in here would merely leave the constructor and let the test run on, so the outcome of the
    // wait is kept in `active` for the test to check.
    explicit Opened(const QList<QPair<QString, QString>>& fields = {})
    {
        t.setPath(fields);
        form = std::make_unique<Tfrmbd>();
        form->show();
        active = QTest::qWaitForWindowActive(form.get());
    }
    // The form has to go before the terminal whose databases it works on. Keep `t` declared above
    // `form` too: members are destroyed in reverse order, which follows the same rule.
    ~Opened() { form.reset(); }
    TestTerminal t;
    std::unique_ptr<Tfrmbd> form;
    bool active = false;
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row added by the slot of
// the same name ending in _data. Every run builds its own ScriptedUi and terminal, so rows share
// no state.
class TestFrmbd : public QObject {
    Q_OBJECT
private slots:
    void controlsAndBindings()
    {
        // Declared before the form so that it is in place when the form opens and, locals being
        // destroyed in reverse order, still there while the form closes.
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.form->binders().front()->problems().isEmpty());
        QCOMPARE(o.form->windowTitle(), QStringLiteral("Configuração da base de dados"));
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtipserver")), 30);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtbancoserver")), 30);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtusuarioserver")), 15);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtpwserver")), 64);
        QCOMPARE(edit(*o.form, "edtpwserver")->echoMode(), QLineEdit::Password);
        // Five digits are enough for 65535 but also admit 70000, so the limit alone does not keep
        // the port in range; the save does that, as portBox shows.
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtportaserver")), 5);
        QCOMPARE(button(*o.form, "bttestar")->text(), QStringLiteral("Testar conexão"));
        QCOMPARE(cblocal(*o.form)->text(), QStringLiteral("F3 - Usar arquitetura local"));
        QCOMPARE(o.form->findChild<QPushButton*>(QStringLiteral("btsalvar"))->text(), QStringLiteral("&Salvar"));
        QCOMPARE(o.form->findChild<QPushButton*>(QStringLiteral("btvolta"))->text(), QStringLiteral("ESC - Cancelar"));
        QCOMPARE(o.form->findChild<QPushButton*>(QStringLiteral("btbuscabanco"))->text(), QStringLiteral("..."));
        QVERIFY(o.form->findChild<QToolButton*>(QStringLiteral("btbuscabd"))->text().isEmpty());
    }

    void loadShowsThePathRecord_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("checked");
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
        // A terminal that has no value in `local` opens as a server location, the same as one that
        // says "False".
        QTest::newRow("empty") << QString() << false;
    }

    void loadShowsThePathRecord()
    {
        QFETCH(QString, local);
        QFETCH(bool, checked);
        ScriptedUi ui;
        Opened o({{QStringLiteral("dados"), QStringLiteral("/srv/dados")},
                  {QStringLiteral("local"), local},
                  {QStringLiteral("ipserver"), QStringLiteral("10.0.0.5")},
                  {QStringLiteral("hostserver"), QStringLiteral("outro")},
                  {QStringLiteral("banco"), QStringLiteral("loja")},
                  {QStringLiteral("user"), QStringLiteral("caixa")},
                  {QStringLiteral("pw"), QStringLiteral("segredo")}});
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus check below would fail for the wrong reason without this.
        QVERIFY(o.active);
        QCOMPARE(edit(*o.form, "edtdados")->text(), QStringLiteral("/srv/dados"));
        QCOMPARE(cblocal(*o.form)->isChecked(), checked);
        QCOMPARE(edit(*o.form, "edtipserver")->text(), QStringLiteral("10.0.0.5"));
        QCOMPARE(edit(*o.form, "edtbancoserver")->text(), QStringLiteral("loja"));
        QCOMPARE(edit(*o.form, "edtusuarioserver")->text(), QStringLiteral("caixa"));
        QCOMPARE(edit(*o.form, "edtpwserver")->text(), QStringLiteral("segredo"));
        QCOMPARE(QApplication::focusWidget(), edit(*o.form, "edtipserver"));
        // Opened without connecting the system database or asking anything.
        QVERIFY(!o.t.dm().dbdadosbd.isOpen());
        QVERIFY(ui.alerts.isEmpty());
        QVERIFY(ui.loginsProposed.isEmpty());
    }

    void typedPasswordStoredWhole_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("12 characters") << QStringLiteral("Xk9#mP2$vL7q");
        QTest::newRow("32 characters") << QStringLiteral("a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6");
        // 64 is the typing limit of the password box, so this row fills it to the last character
        // allowed.
        QTest::newRow("64 characters") << QStringLiteral("S").repeated(64);
    }

    // A server password is stored as typed, not cut to a few characters.
    void typedPasswordStoredWhole()
    {
        QFETCH(QString, password);
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        // A server where nothing answers: the save asks, and is told to save anyway.
        cblocal(*o.form)->setChecked(false);
        edit(*o.form, "edtipserver")->setText(QStringLiteral("127.0.0.1"));
        edit(*o.form, "edtportaserver")->setText(QString::number(closedPort()));
        // The click on btsalvar runs the whole save, question included, before it returns, so the
        // answer must already be waiting. True means save anyway.
        ui.alertAnswers.enqueue(true);
        auto* pw = edit(*o.form, "edtpwserver");
        pw->setFocus();
        pw->clear();
        // Typed key by key so that the text passes the box's key handling and typing limit, which
        // setText could get round.
        QTest::keyClicks(pw, password);
        // Checked before saving to tell a password cut in the box from one cut on its way to the
        // record.
        QCOMPARE(pw->text(), password);
        o.form->findChild<QPushButton*>(QStringLiteral("btsalvar"))->click();
        QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join("; ")));
        // `stored` fixes the column numbers used with value(): 0 dados, 1 local, 2 ipserver, 3
        // hostserver, 4 banco, 5 user, 6 pw. Changing its order means changing the numbers here
        // and in saveWritesEveryFieldAndCloses.
        QSqlQuery q = o.t.dm().dbdados.run(stored);
        QVERIFY(q.next());
        QCOMPARE(q.value(6).toString(), password);
    }

    void saveWritesEveryFieldAndCloses_data()
    {
        QTest::addColumn<bool>("local");
        QTest::newRow("local") << true;
        QTest::newRow("server") << false;
    }

    void saveWritesEveryFieldAndCloses()
    {
        QFETCH(bool, local);
        ScriptedUi ui;
        // hostserver has no box of its own; it starts with an old value so that the test can see
        // the save replace it.
        Opened o({{QStringLiteral("hostserver"), QStringLiteral("antigo")}});
        edit(*o.form, "edtdados")->setText(QStringLiteral("/dados/loja"));
        cblocal(*o.form)->setChecked(local);
        // A server location is tried first; nothing answers there, and it is saved anyway.
        const QString server = QStringLiteral("127.0.0.1");
        edit(*o.form, "edtportaserver")->setText(QString::number(closedPort()));
        // Needed by the "server" row alone. In the "local" row no server is tried, so nothing is
        // asked and this answer stays in the queue.
        ui.alertAnswers.enqueue(true);
        edit(*o.form, "edtipserver")->setText(server);
        edit(*o.form, "edtbancoserver")->setText(QStringLiteral("tr71-k"));
        edit(*o.form, "edtusuarioserver")->setText(QStringLiteral("caixa"));
        edit(*o.form, "edtpwserver")->setText(QStringLiteral("123"));
        o.form->findChild<QPushButton*>(QStringLiteral("btsalvar"))->click();
        QVERIFY(ui.errors.isEmpty());
        QVERIFY(!o.form->isVisible());
        // The screen tells whoever opened it that the location was saved.
        QCOMPARE(o.form->result(), int(QDialog::Accepted));

        QSqlQuery q = o.t.dm().dbdados.run(stored);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("/dados/loja"));
        // The column holds text such as "True". QVariant reads an empty string, "0" and "false" in
        // any case as false, and other text as true.
        QCOMPARE(q.value(1).toBool(), local);
        // Checked in both rows: the server boxes are stored even when the location is a local
        // folder, so switching architecture does not lose them.
        QCOMPARE(q.value(2).toString(), server);
        // The one server box feeds two columns: the save writes its text to hostserver as well as
        // ipserver.
        QCOMPARE(q.value(3).toString(), server);
        QCOMPARE(q.value(4).toString(), QStringLiteral("tr71-k"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("caixa"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("123"));
        // The number of alerts shows whether the server was tried: one question for a server that
        // does not answer, none for a folder.
        QCOMPARE(ui.alerts.size(), local ? 0 : 1);
    }

    void leavingWritesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("ESC - Cancelar") << 0;
        QTest::newRow("Esc in a box") << 1;
    }

    void leavingWritesNothing()
    {
        QFETCH(int, how);
        ScriptedUi ui;
        Opened o({{QStringLiteral("ipserver"), QStringLiteral("antes")}});
        QVERIFY(o.active);
        edit(*o.form, "edtipserver")->setText(QStringLiteral("depois"));
        // Emptied first so that the `true` added next is the first answer taken. It agrees to
        // leave and lose the change from "antes" to "depois".
        ui.alertAnswers.clear();
        ui.alertAnswers << true;
        if (how == 0)
            o.form->findChild<QPushButton*>(QStringLiteral("btvolta"))->click();
        else
            QTest::keyClick(edit(*o.form, "edtbancoserver"), Qt::Key_Escape);
        QCOMPARE(ui.alerts.size(), 1);
        QVERIFY(!o.form->isVisible());
        QCOMPARE(o.form->result(), int(QDialog::Rejected));
        QSqlQuery q = o.t.dm().dbdados.run(QStringLiteral("select ipserver, hostserver from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("antes"));
        // A save fills hostserver along with ipserver, so an empty hostserver is a second sign
        // that nothing was written.
        QVERIFY(q.value(1).toString().isEmpty());
    }

    void navigationKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // The rows use both Enter keys: Key_Return is the one of the main keyboard and Key_Enter
        // that of the keypad. Enter and Down go forward, Up goes back.
        QTest::newRow("Enter: folder to check box") << "edtdados" << int(Qt::Key_Return) << "cblocal";
        QTest::newRow("Down: server to database") << "edtipserver" << int(Qt::Key_Down) << "edtbancoserver";
        QTest::newRow("Enter: database to user") << "edtbancoserver" << int(Qt::Key_Enter) << "edtusuarioserver";
        QTest::newRow("Down: user to password") << "edtusuarioserver" << int(Qt::Key_Down) << "edtpwserver";
        QTest::newRow("Up: server to check box") << "edtipserver" << int(Qt::Key_Up) << "cblocal";
        QTest::newRow("Up: password to user") << "edtpwserver" << int(Qt::Key_Up) << "edtusuarioserver";
    }

    void navigationKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        auto* start = o.form->findChild<QWidget*>(from);
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // Enter in a QDialog can press its default button. The form still being open shows that
        // the key moved the focus and did not save or cancel.
        QVERIFY(o.form->isVisible());
    }

    void f3TogglesTheCheckBoxFromTheBoxesOnly()
    {
        ScriptedUi ui;
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}});
        QVERIFY(o.active);
        // Follows the box through the loop: it starts ticked from "True" and five presses make it
        // false, true, false, true, false. The last check thus expects it unticked.
        bool expected = true;
        for (const char* name : {"edtdados", "edtipserver", "edtbancoserver", "edtusuarioserver", "edtpwserver"}) {
            QLineEdit* e = edit(*o.form, name);
            e->setFocus();
            QTest::keyClick(e, Qt::Key_F3);
            expected = !expected;
            QCOMPARE(cblocal(*o.form)->isChecked(), expected);
            // F3 changes the check box from a distance; the focus must stay where the operator was
            // typing.
            QCOMPARE(QApplication::focusWidget(), e);
        }
        // The boxes handle F3, not the check box itself: pressed there, it leaves the state as the
        // loop left it.
        cblocal(*o.form)->setFocus();
        QTest::keyClick(cblocal(*o.form), Qt::Key_F3);
        QCOMPARE(cblocal(*o.form)->isChecked(), expected);
    }

    void doubleQuoteNeverReachesTheText()
    {
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        QLineEdit* e = edit(*o.form, "edtusuarioserver");
        e->setFocus();
        // Five keys are typed: a, a double quote, b, a single quote, c. Just the double quote is
        // dropped, which leaves four characters.
        QTest::keyClicks(e, QStringLiteral("a\"b'c"));
        QCOMPARE(e->text(), QStringLiteral("ab'c"));
    }

    void focusHighlight()
    {
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        QLineEdit* e = edit(*o.form, "edtdados");
        // Read while edtdados does not have the focus, which is in edtipserver when the form
        // opens. The colours are compared with each other, not with fixed values, so a change of
        // palette does not break the test.
        const QColor without = e->palette().color(QPalette::Base);
        e->setFocus();
        const QColor with = e->palette().color(QPalette::Base);
        QVERIFY(with != without);
        edit(*o.form, "edtpwserver")->setFocus();
        // Losing the focus must bring back the very colour the box had before, not merely some
        // other one.
        QCOMPARE(e->palette().color(QPalette::Base), without);
        QCOMPARE(edit(*o.form, "edtpwserver")->palette().color(QPalette::Base), with);
    }

    void folderButtonUsesThePicker_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("chosen") << QStringLiteral("/dados/novos");
        QTest::newRow("ESC - Cancelar empties the box") << QString();
    }

    void folderButtonUsesThePicker()
    {
        QFETCH(QString, answer);
        ScriptedUi ui;
        // The box starts filled so that the cancelled row can show that an empty answer clears it
        // and does not keep the old folder.
        Opened o({{QStringLiteral("dados"), QStringLiteral("/dados/antigos")}});
        ui.folderAnswers.enqueue(answer);
        // Two buttons with similar names: btbuscabanco chooses the data folder, while btbuscabd
        // searches for a server.
        o.form->findChild<QPushButton*>(QStringLiteral("btbuscabanco"))->click();
        QCOMPARE(edit(*o.form, "edtdados")->text(), answer);
    }

    void searchFillsOnlyTheEmptyBoxes_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pw");
        QTest::newRow("all empty") << QString() << QString() << QString();
        QTest::newRow("database kept") << QStringLiteral("minha") << QString() << QString();
        // The database box is filled although the other two are kept, so one box with text in it
        // does not stop the search from filling another.
        QTest::newRow("user and password kept") << QString() << QStringLiteral("eu") << QStringLiteral("9");
    }

    void searchFillsOnlyTheEmptyBoxes()
    {
        QFETCH(QString, banco);
        QFETCH(QString, user);
        QFETCH(QString, pw);
        ScriptedUi ui;
        DiscoveryPeers peers;
        // The peer is registered before the search starts, with a name as well as an address,
        // because the test wants to see which of the two ends up in the server box.
        QVERIFY(peers.add(QStringLiteral("127.0.0.12"), QStringLiteral("servidor12")));
        Opened o({{QStringLiteral("local"), QStringLiteral("True")},
                  {QStringLiteral("ipserver"), QStringLiteral("velho")},
                  {QStringLiteral("banco"), banco},
                  {QStringLiteral("user"), user},
                  {QStringLiteral("pw"), pw}});
        const QString defaultPassword = o.t.dm().appSettings().defaultServerPassword();
        // Guards the password check below: with an empty default, that check would pass even if
        // the search filled in nothing.
        QCOMPARE(defaultPassword.size(), 3);
        o.form->findChild<QToolButton*>(QStringLiteral("btbuscabd"))->click();
        // The server box is the exception to filling empty boxes alone: "velho" is replaced by
        // what was found, and by its name, not by 127.0.0.12.
        QCOMPARE(edit(*o.form, "edtipserver")->text(), QStringLiteral("servidor12"));
        // The form was opened with the box ticked; finding a server turns the location into a
        // server one.
        QVERIFY(!cblocal(*o.form)->isChecked());
        QCOMPARE(edit(*o.form, "edtbancoserver")->text(), banco.isEmpty() ? QStringLiteral("tr71-k") : banco);
        QCOMPARE(edit(*o.form, "edtusuarioserver")->text(), user.isEmpty() ? QStringLiteral("ygmyb5") : user);
        QCOMPARE(edit(*o.form, "edtpwserver")->text(), pw.isEmpty() ? defaultPassword : pw);
        // Nothing is stored until "&Salvar".
        QSqlQuery q = o.t.dm().dbdados.run(QStringLiteral("select ipserver from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("velho"));
    }

    void searchWithoutServerChangesNothing()
    {
        ScriptedUi ui;
        // No peer is added, so the search gets no answer.
        DiscoveryPeers peers;
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("ipserver"), QStringLiteral("velho")}});
        o.form->findChild<QToolButton*>(QStringLiteral("btbuscabd"))->click();
        QCOMPARE(edit(*o.form, "edtipserver")->text(), QStringLiteral("velho"));
        QVERIFY(cblocal(*o.form)->isChecked());
        QVERIFY(edit(*o.form, "edtbancoserver")->text().isEmpty());
        QVERIFY(edit(*o.form, "edtpwserver")->text().isEmpty());
        // It says that it found nothing, where it looked and for how long.
        QCOMPARE(ui.alerts.size(), 1);
        // Kind 0 is a message that just informs; the question in saveTestsTheServerFirst has kind
        // 1.
        QCOMPARE(ui.alerts[0].kind, 0);
        QVERIFY2(ui.alerts[0].message.startsWith(QStringLiteral("Nenhum servidor encontrado.\n")), qPrintable(ui.alerts[0].message));
    }

    // The port box: PostgreSQL's port for a terminal without one, a whole
    // number from 1 to 65535, stored in portabanco.
    void portBox_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // "-": left as shown
        QTest::addColumn<QString>("saved"); // "!": the save stops, naming the box
        QTest::newRow("none stored: 5432") << QString() << "5432" << "-" << "5432";
        QTest::newRow("stored port kept") << "15432" << "15432" << "-" << "15432";
        QTest::newRow("typed port") << "" << "5432" << "54432" << "54432";
        // An empty `typed` clears the box and the save falls back to 5432, whereas "-" leaves the
        // box untouched.
        QTest::newRow("emptied: 5432") << "15432" << "15432" << "" << "5432";
        QTest::newRow("0 refused") << "" << "5432" << "0" << "!";
        QTest::newRow("70000 refused") << "" << "5432" << "70000" << "!";
        QTest::newRow("highest port") << "" << "5432" << "65535" << "65535";
    }
    void portBox()
    {
        // This local hides the statement of the same name at the top of the file, so the record is
        // read back through storedText here.
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        ScriptedUi ui;
        // A data folder location: the save tries no server.
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("portabanco"), stored}});
        QVERIFY(o.active);
        QLineEdit* port = edit(*o.form, "edtportaserver");
        QCOMPARE(port->text(), shown);
        if (typed != u"-")
            port->setText(typed);
        button(*o.form, "btsalvar")->click();
        if (saved == u"!") {
            QCOMPARE(ui.errors.size(), 1);
            QVERIFY2(ui.errors[0].contains(QStringLiteral("Porta")), qPrintable(ui.errors[0]));
            QVERIFY(o.form->isVisible());
            // A refused port leaves the record as it was. For a terminal without a port both sides
            // are empty, since storedText turns a null column into an empty string.
            QCOMPARE(storedText(o.t, QStringLiteral("portabanco")), stored);
        } else {
            QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join(u'\n')));
            // In the "none stored" row nothing is typed, yet 5432 is written: saving stores the
            // default that was shown.
            QCOMPARE(storedText(o.t, QStringLiteral("portabanco")), saved);
        }
    }

    void portBoxTakesDigitsOnly()
    {
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        QLineEdit* port = edit(*o.form, "edtportaserver");
        port->clear();
        port->setFocus();
        // The letter, the hyphen, the dot and the quote are dropped and 5, 4, 4, 3, 2 remain,
        // which exactly fills the five characters of the box.
        QTest::keyClicks(port, QStringLiteral("5a4-4.3\"2"));
        QCOMPARE(port->text(), QStringLiteral("54432"));
        // Enter goes on to the test button, the last of the focus order.
        QTest::keyClick(port, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), button(*o.form, "bttestar"));
    }

    // "Testar conexão" connects with what the boxes hold, saves nothing, and
    // says what it found or why not, in the reasons of the connection alert.
    void testConnection_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("answer"); // %1 the port tried, %2 the database
        QTest::newRow("a shop") << "shop"
                                << "Conexão bem-sucedida com o servidor 127.0.0.1 na porta %1 (PostgreSQL *).\n"
                                   "O banco de dados \"%2\" é o banco de dados de uma loja, com 1 operador.";
        QTest::newRow("silent port") << "silent" << "Não é possível conectar o BD !!\nO servidor 127.0.0.1 não responde na porta %1.";
        QTest::newRow("refused port") << "closed" << "Não é possível conectar o BD !!\nO servidor 127.0.0.1 não responde na porta %1.";
        QTest::newRow("rejected by pg_hba.conf")
            << "pg_hba" << "Não é possível conectar o BD !!\nO servidor 127.0.0.1 recusou a conexão deste computador (regras de acesso do servidor).";
        QTest::newRow("wrong password") << "password" << "Não é possível conectar o BD !!\nO servidor 127.0.0.1 recusou o usuário \"zoptest\" ou a senha.";
        QTest::newRow("missing database")
            << "missing" << "Não é possível conectar o BD !!\nO banco de dados \"nao_existe_este_banco\" não existe no servidor 127.0.0.1.";
        QTest::newRow("database without the shop's tables")
            << "foreign" << "Não é possível conectar o BD !!\nO banco de dados \"%2\" do servidor 127.0.0.1 não é o banco de dados de uma loja.";
        QTest::newRow("port out of range") << "port 0" << "Não é possível conectar o BD !!\nPorta do servidor inválida: \"0\" não é um número de 1 a 65535.";
    }
    void testConnection()
    {
        QFETCH(QString, situation);
        QFETCH(QString, answer);
        ScriptedUi ui;
        QTcpServer silent;
        // Port 0 lets the system pick a free one. The socket listens, so a connection opens, but
        // nothing ever speaks PostgreSQL on it; the client has to give up by itself, unlike on a
        // closed port, where it is refused at once. Both must end in the same message.
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        std::unique_ptr<ServerShop> shop;
        QString foreign;
        // Starts from a location that works, and a situation then changes just what it is about,
        // so the message can have no other cause. The "pg_hba" row needs a test server whose
        // access rules refuse the database zop_recusado.
        db::ServerLocation where = pgServer();
        if (situation == u"shop") {
            shop = std::make_unique<ServerShop>();
            where = shop->where();
        } else if (situation == u"silent") {
            where.port = silent.serverPort();
        } else if (situation == u"closed") {
            where.port = closedPort();
        } else if (situation == u"pg_hba") {
            where.database = QStringLiteral("zop_recusado");
        } else if (situation == u"password") {
            where.password = QStringLiteral("errada");
        } else if (situation == u"missing") {
            where.database = QStringLiteral("nao_existe_este_banco");
        } else if (situation == u"foreign") {
            foreign = createPgDatabase();
            // One table makes this a database that opens normally but lacks those of a shop, so
            // the refusal comes from looking at its contents and not from connecting.
            pgSuperuser(foreign, QStringLiteral("create table clientes (nome text)"));
            where.database = foreign;
        } else if (situation == u"port 0") {
            where.port = 0;
        }
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}});
        QVERIFY(o.active);
        typeServer(*o.form, where);
        button(*o.form, "bttestar")->click();
        // Dropped before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the database behind.
        if (!foreign.isEmpty())
            dropPgDatabase(foreign);

        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].kind, 0);
        // replace() is used because some rows have no %1 or %2, and QString::arg warns about a
        // marker it cannot find.
        const QString expected = QString(answer).replace(QStringLiteral("%1"), QString::number(where.port))
                                     .replace(QStringLiteral("%2"), where.database);
        // "*": the server's version, as it gives it ("15.4 (Debian 15.4-0+deb12u1)").
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(expected).replace(QStringLiteral("\\*"), QStringLiteral("[0-9][^\\n]*"))));
        // The expected text was escaped first, which turned "*" into "\*", and that was then
        // replaced by a pattern for a digit and the rest of the line; the other way round, the
        // pattern would have been escaped too. Being anchored, it must match the whole message, so
        // extra text before or after fails.
        QVERIFY2(pattern.match(ui.alerts[0].message).hasMatch(), qPrintable(ui.alerts[0].message + QStringLiteral(" | ") + expected));
        // Success and failure come as the same kind of alert; the beep is what sets a failure
        // apart.
        QCOMPARE(ui.beeps, situation == u"shop" ? 0 : 1);
        // Nothing was saved, and the screen stays open.
        QVERIFY(o.form->isVisible());
        QVERIFY(storedText(o.t, QStringLiteral("portabanco")).isEmpty());
        QVERIFY(storedText(o.t, QStringLiteral("ipserver")).isEmpty());
    }

    // With "F3 - Usar arquitetura local" checked, the test opens the data
    // folder's database, never making one.
    void testConnectionOfAFolder_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("answer"); // %1 the folder, %2 its database file
        // provisionFolder adds no operator, hence "nenhum", where ServerShop has one.
        QTest::newRow("a shop") << "shop" << "O banco de dados %2 é o banco de dados de uma loja, com nenhum operador.";
        QTest::newRow("no database there") << "empty" << "Não é possível conectar o BD !!\nNão existe banco de dados do sistema na pasta %1.";
        QTest::newRow("missing folder") << "missing" << "Não é possível conectar o BD !!\nA pasta %1 não existe.";
    }
    void testConnectionOfAFolder()
    {
        QFETCH(QString, situation);
        QFETCH(QString, answer);
        ScriptedUi ui;
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}});
        QVERIFY(o.active);
        const QString folder = QDir(o.t.dataFolder()).filePath(QStringLiteral("dados"));
        const QString file = QDir(folder).filePath(QStringLiteral("sistema.db"));
        // The "missing" situation has no branch: the folder is simply not created.
        if (situation == u"shop")
            TestTerminal::provisionFolder(folder);
        else if (situation == u"empty")
            QVERIFY(QDir().mkpath(folder));
        edit(*o.form, "edtdados")->setText(folder);
        button(*o.form, "bttestar")->click();
        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].message, QString(answer)
                                           .replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder))
                                           .replace(QStringLiteral("%2"), QDir::toNativeSeparators(file)));
        // SQLite by default creates a file that it is asked to open and does not find, so this
        // catches a test button that leaves an empty database behind.
        QCOMPARE(QFileInfo::exists(file), situation == u"shop");
        QVERIFY(storedText(o.t, QStringLiteral("dados")).isEmpty());
    }

    // A server location is tried before it is saved: one that answers as a
    // shop is saved at once; one that fails asks (kind 1) whether to save anyway.
    void saveTestsTheServerFirst_data()
    {
        QTest::addColumn<bool>("shopAnswers");
        QTest::addColumn<bool>("saveAnyway");
        QTest::newRow("a shop answers: saved, nothing asked") << true << false;
        QTest::newRow("fails, kept: nothing saved") << false << false;
        QTest::newRow("fails, saved anyway") << false << true;
    }
    void saveTestsTheServerFirst()
    {
        QFETCH(bool, shopAnswers);
        QFETCH(bool, saveAnyway);
        ScriptedUi ui;
        // Made in the failing rows as well: the wrong password has to be refused by a real server,
        // for a database that exists.
        ServerShop shop;
        auto where = shop.where();
        if (!shopAnswers)
            where.password = QStringLiteral("errada");
        Opened o;
        QVERIFY(o.active);
        typeServer(*o.form, where);
        // In the first row the answer is false and should stay unused. If a question were asked
        // there by mistake, it would be answered with no, and the record would show nothing saved.
        ui.alertAnswers.enqueue(saveAnyway);
        button(*o.form, "btsalvar")->click();
        QVERIFY2(ui.errors.isEmpty(), qPrintable(ui.errors.join(u'\n')));
        // For the three rows this gives true, false and true; the visibility of the form and the
        // two columns below all follow from it.
        const bool saved = shopAnswers || saveAnyway;
        if (shopAnswers) {
            QVERIFY(ui.alerts.isEmpty());
        } else {
            QCOMPARE(ui.alerts.size(), 1);
            QCOMPARE(ui.alerts[0].kind, 1);
            QCOMPARE(ui.alerts[0].message,
                     QStringLiteral("Não é possível conectar o BD !!\nO servidor 127.0.0.1 recusou o usuário \"zoptest\" ou a senha.\n"
                                    "Salvar mesmo assim ?!"));
        }
        QCOMPARE(o.form->isVisible(), !saved);
        // When nothing was saved the column must be empty, which also proves that the record still
        // exists, as storedText would otherwise give "<no record>".
        QCOMPARE(storedText(o.t, QStringLiteral("portabanco")), saved ? QString::number(where.port) : QString());
        QCOMPARE(storedText(o.t, QStringLiteral("banco")), saved ? shop.name : QString());
    }

    void menuButtonOpensItWithoutConnecting()
    {
        ScriptedUi ui;
        TestTerminal t;
        // A location that cannot be reached: the screen must still open to repair it.
        t.setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), QStringLiteral("/nao/existe")}});
        QString shownFolder;
        // openScreen does not return until the screen closes, so the work inside it is queued as a
        // handler beforehand. The handler only notes the folder shown and the test compares it
        // afterwards, since a failed check in the lambda would leave just the lambda.
        ui.modalHandlers.enqueue([&](QDialog& d) {
            shownFolder = d.findChild<QLineEdit*>(QStringLiteral("edtdados"))->text();
            d.findChild<QLineEdit*>(QStringLiteral("edtdados"))->setText(QStringLiteral("/srv/ok"));
            d.findChild<QPushButton*>(QStringLiteral("btsalvar"))->click();
        });
        zop::screens::openScreen("Tfrmbd", nullptr);
        QCOMPARE(ui.modalTitles, QStringList{QStringLiteral("Configuração da base de dados")});
        QCOMPARE(shownFolder, QStringLiteral("/nao/existe"));
        QVERIFY(ui.alerts.isEmpty());
        QVERIFY(ui.loginsProposed.isEmpty());
        // Still closed after the save: storing a new folder does not connect to the database in
        // it.
        QVERIFY(!t.dm().dbdadosbd.isOpen());
        QSqlQuery q = t.dm().dbdados.run(QStringLiteral("select dados from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("/srv/ok"));
    }
};

#include "support/testmain.h"
// The class with Q_OBJECT is defined in a .cpp file, so the moc file has to be included here,
// after the class; it holds the meta-object through which Qt Test finds the slots.
QTEST_MAIN(TestFrmbd)
#include "tst_frmbd.moc"
