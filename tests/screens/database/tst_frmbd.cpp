// The database location screen as the installer works it.
#include "screens/registry.h"
#include "discoverypeers.h"
#include "screens/database/frmbd.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

const QString stored = QStringLiteral("select dados, local, ipserver, hostserver, banco, user, pw from path");

QLineEdit* edit(QWidget& form, const char* name)
{
    return form.findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* cblocal(QWidget& form)
{
    return form.findChild<QCheckBox*>(QStringLiteral("cblocal"));
}

// A screen shown and active over a terminal whose `path` holds the given fields.
struct Opened {
    explicit Opened(const QList<QPair<QString, QString>>& fields = {})
    {
        t.setPath(fields);
        form = std::make_unique<Tfrmbd>();
        form->show();
        active = QTest::qWaitForWindowActive(form.get());
    }
    ~Opened() { form.reset(); }
    TestTerminal t;
    std::unique_ptr<Tfrmbd> form;
    bool active = false;
};

} // namespace

class TestFrmbd : public QObject {
    Q_OBJECT
private slots:
    void controlsAndBindings()
    {
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.form->binders().front()->problems().isEmpty());
        QCOMPARE(o.form->windowTitle(), QStringLiteral("Configuração da base de dados"));
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtipserver")), 30);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtbancoserver")), 30);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtusuarioserver")), 15);
        QCOMPARE(zop::screens::typingLimit(*edit(*o.form, "edtpwserver")), 10);
        QCOMPARE(edit(*o.form, "edtpwserver")->echoMode(), QLineEdit::Password);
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
        Opened o({{QStringLiteral("hostserver"), QStringLiteral("antigo")}});
        edit(*o.form, "edtdados")->setText(QStringLiteral("/dados/loja"));
        cblocal(*o.form)->setChecked(local);
        edit(*o.form, "edtipserver")->setText(QStringLiteral("servidor1"));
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
        QCOMPARE(q.value(1).toBool(), local);
        QCOMPARE(q.value(2).toString(), QStringLiteral("servidor1"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("servidor1"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("tr71-k"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("caixa"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("123"));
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
        if (how == 0)
            o.form->findChild<QPushButton*>(QStringLiteral("btvolta"))->click();
        else
            QTest::keyClick(edit(*o.form, "edtbancoserver"), Qt::Key_Escape);
        QVERIFY(!o.form->isVisible());
        QCOMPARE(o.form->result(), int(QDialog::Rejected));
        QSqlQuery q = o.t.dm().dbdados.run(QStringLiteral("select ipserver, hostserver from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("antes"));
        QVERIFY(q.value(1).toString().isEmpty());
    }

    void navigationKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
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
        QVERIFY(o.form->isVisible());
    }

    void f3TogglesTheCheckBoxFromTheBoxesOnly()
    {
        ScriptedUi ui;
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}});
        QVERIFY(o.active);
        bool expected = true;
        for (const char* name : {"edtdados", "edtipserver", "edtbancoserver", "edtusuarioserver", "edtpwserver"}) {
            QLineEdit* e = edit(*o.form, name);
            e->setFocus();
            QTest::keyClick(e, Qt::Key_F3);
            expected = !expected;
            QCOMPARE(cblocal(*o.form)->isChecked(), expected);
            QCOMPARE(QApplication::focusWidget(), e);
        }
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
        QTest::keyClicks(e, QStringLiteral("a\"b'c"));
        QCOMPARE(e->text(), QStringLiteral("ab'c"));
    }

    void focusHighlight()
    {
        ScriptedUi ui;
        Opened o;
        QVERIFY(o.active);
        QLineEdit* e = edit(*o.form, "edtdados");
        const QColor without = e->palette().color(QPalette::Base);
        e->setFocus();
        const QColor with = e->palette().color(QPalette::Base);
        QVERIFY(with != without);
        edit(*o.form, "edtpwserver")->setFocus();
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
        Opened o({{QStringLiteral("dados"), QStringLiteral("/dados/antigos")}});
        ui.folderAnswers.enqueue(answer);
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
        QTest::newRow("user and password kept") << QString() << QStringLiteral("eu") << QStringLiteral("9");
    }

    void searchFillsOnlyTheEmptyBoxes()
    {
        QFETCH(QString, banco);
        QFETCH(QString, user);
        QFETCH(QString, pw);
        ScriptedUi ui;
        DiscoveryPeers peers;
        QVERIFY(peers.add(QStringLiteral("127.0.0.12"), QStringLiteral("servidor12")));
        Opened o({{QStringLiteral("local"), QStringLiteral("True")},
                  {QStringLiteral("ipserver"), QStringLiteral("velho")},
                  {QStringLiteral("banco"), banco},
                  {QStringLiteral("user"), user},
                  {QStringLiteral("pw"), pw}});
        const QString defaultPassword = o.t.dm().appSettings().defaultServerPassword();
        QCOMPARE(defaultPassword.size(), 3);
        o.form->findChild<QToolButton*>(QStringLiteral("btbuscabd"))->click();
        QCOMPARE(edit(*o.form, "edtipserver")->text(), QStringLiteral("servidor12"));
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
        DiscoveryPeers peers;
        Opened o({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("ipserver"), QStringLiteral("velho")}});
        o.form->findChild<QToolButton*>(QStringLiteral("btbuscabd"))->click();
        QCOMPARE(edit(*o.form, "edtipserver")->text(), QStringLiteral("velho"));
        QVERIFY(cblocal(*o.form)->isChecked());
        QVERIFY(edit(*o.form, "edtbancoserver")->text().isEmpty());
        QVERIFY(edit(*o.form, "edtpwserver")->text().isEmpty());
        // It says that it found nothing, where it looked and for how long.
        QCOMPARE(ui.alerts.size(), 1);
        QCOMPARE(ui.alerts[0].kind, 0);
        QVERIFY2(ui.alerts[0].message.startsWith(QStringLiteral("Nenhum servidor encontrado.\n")), qPrintable(ui.alerts[0].message));
    }

    void menuButtonOpensItWithoutConnecting()
    {
        ScriptedUi ui;
        TestTerminal t;
        // A location that cannot be reached: the screen must still open to repair it.
        t.setPath({{QStringLiteral("local"), QStringLiteral("True")}, {QStringLiteral("dados"), QStringLiteral("/nao/existe")}});
        QString shownFolder;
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
        QVERIFY(!t.dm().dbdadosbd.isOpen());
        QSqlQuery q = t.dm().dbdados.run(QStringLiteral("select dados from path"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("/srv/ok"));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestFrmbd)
#include "tst_frmbd.moc"
