// The history of changes a save records: one row per changed field, with
// where, who, which window and field, before and after; kept with the
// change or not at all; secrets never. Both engines, with and without the
// shop's own history table.
#include "common/errors.h"
#include "data/history/author.h"
#include "data/history/changelist.h"
#include "screens/framework/save.h"
#include "screens/framework/screen.h"
#include "screens/framework/store.h"
#include "support/shop.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QTest>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

// A window with one labelled edit per field.
struct HistoryForm {
    HistoryForm() { widget.setWindowTitle("Tela de teste"); }
    QWidget widget;
    QLineEdit* edit(const char* name, const char* caption = nullptr)
    {
        auto* e = widget.findChild<QLineEdit*>(QLatin1String(name));
        if (!e) {
            e = new QLineEdit(&widget);
            e->setObjectName(QLatin1String(name));
            auto* label = new QLabel(QString::fromUtf8(caption ? caption : name), &widget);
            label->setBuddy(e);
        }
        return e;
    }
};

// The shop as the admin command left it, or as an older release did.
void keepShopHistory(Shop& shop, bool keeps)
{
    if (keeps)
        return;
    shop.systemSql("DROP TABLE zop_historico");
    shop.dm().dbdadosbd.forgetCatalogue();
}

std::vector<history::Change> terminalRows(Shop& shop)
{
    return history::read(shop.dm().dbdados);
}

std::vector<history::Change> shopRows(Shop& shop)
{
    return history::read(shop.dm().dbdadosbd);
}

void addKeepsRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("keeps");
    for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
        QTest::addRow("%s, shop keeps history", qPrintable(engineName(e))) << e << true;
        QTest::addRow("%s, older shop", qPrintable(engineName(e))) << e << false;
    }
}

// Every text of every row and of the CSV, for what must never appear.
QString everything(Shop& shop)
{
    return history::csv(history::allChanges(shop.dm().dbdados, &shop.dm().dbdadosbd));
}

} // namespace

class TstSaveHistory : public QObject {
    Q_OBJECT

private slots:
    void rowsOfASave_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<bool>("loggedIn");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (bool keeps : {true, false})
                for (bool loggedIn : {true, false})
                    QTest::addRow("%s, %s, %s", qPrintable(engineName(e)), keeps ? "shop keeps history" : "older shop",
                                  loggedIn ? "login" : "no login")
                        << e << keeps << loggedIn;
    }

    // The terminal's change is kept in its own database; the shop's in the
    // shop's history table, or in the terminal's when the shop has none.
    // An unchanged field leaves no row.
    void rowsOfASave()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, keeps);
        QFETCH(bool, loggedIn);
        Shop shop(engine);
        keepShopHistory(shop, keeps);
        shop.systemSql("insert into confignf (obs1, NFE_Serie) values ('VELHA', 3)");
        shop.terminal.setPath({{"idpdv1", "CX1"}});
        history::setLogin("ADM");
        const history::Acting acting(loggedIn);

        HistoryForm form;
        form.edit("edtobs", "Observação:");
        form.edit("edtserie", "Série");
        form.edit("edtid", "Identificação");
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        DatasetStore path(shop.dm().tblpath);
        Binder shopWide(form.widget, confignf,
                        {{"edtobs", "obs1", Rule::Text}, {"edtserie", "NFE_Serie", Rule::WholeNumber}});
        Binder terminal(form.widget, path, {{"edtid", "idpdv1", Rule::Text}});
        shopWide.load();
        terminal.load();
        form.edit("edtobs")->setText("NOVA, \"COM\" ASPAS");
        form.edit("edtid")->setText("CX2");
        // As a screen's title reads while it has changes not yet saved.
        form.widget.setWindowTitle(form.widget.windowTitle() + Screen::unsavedMark);
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        saveInOrder({{{&shopWide, &terminal}}});

        const auto local = terminalRows(shop);
        const auto shared = keeps ? shopRows(shop) : std::vector<history::Change>{};
        QCOMPARE(int(local.size()), keeps ? 1 : 2);
        QCOMPARE(int(shared.size()), keeps ? 1 : 0);
        const history::Change& obs = keeps ? shared[0] : local[0];
        const history::Change& id = local.back();

        QCOMPARE(obs.caption, QString("Observação"));
        QCOMPARE(obs.table, QString("confignf"));
        QCOMPARE(obs.column, QString("obs1"));
        QCOMPARE(obs.before, QString("VELHA"));
        QCOMPARE(obs.after, QString("NOVA, \"COM\" ASPAS"));
        QCOMPARE(id.caption, QString("Identificação"));
        QCOMPARE(id.table, QString("path"));
        QCOMPARE(id.column, QString("idpdv1"));
        QCOMPARE(id.before, QString("CX1"));
        QCOMPARE(id.after, QString("CX2"));
        for (const history::Change* c : {&obs, &id}) {
            QCOMPARE(c->screen, QString("Tela de teste"));
            QCOMPARE(c->operatorCode, loggedIn ? QString("ADM") : history::systemUser());
            QCOMPARE(c->terminal, QDir::toNativeSeparators(shop.terminal.workingFolder()));
            QCOMPARE(c->host, QSysInfo::machineHostName());
            QVERIFY2(c->when >= before && c->when <= QDateTime::currentDateTimeUtc(), qPrintable(c->when.toString(Qt::ISODateWithMs)));
        }

        // Saved again unchanged: no further row.
        saveInOrder({{{&shopWide, &terminal}}});
        QCOMPARE(terminalRows(shop).size(), local.size());
        if (keeps)
            QCOMPARE(shopRows(shop).size(), shared.size());
    }

    void refusedSaveLeavesNoRow_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<QString>("failure");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (bool keeps : {true, false})
                for (const char* failure : {"bad number", "shop refuses", "action fails"})
                    QTest::addRow("%s, %s, %s", qPrintable(engineName(e)), keeps ? "shop keeps history" : "older shop", failure)
                        << e << keeps << QString(failure);
    }

    // Whatever stops a save (a value that is no number, the shop's database
    // refusing a statement, the step's own action failing after the writes
    // and their history) leaves neither the changes nor their history, in
    // either database.
    void refusedSaveLeavesNoRow()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, keeps);
        QFETCH(QString, failure);
        Shop shop(engine);
        keepShopHistory(shop, keeps);
        shop.systemSql("insert into sistema (nf) values (10)");
        shop.addConfignf(false);
        shop.terminal.setPath({{"idpdv1", "CX1"}});
        HistoryForm form;
        form.edit("edtid");
        form.edit("edtnf");
        form.edit("edtobs");
        DatasetStore path(shop.dm().tblpath);
        StatementStore sistema(shop.dm().tblsistema, shop.dm().qru, WhenNoRecord::Nothing);
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder terminal(form.widget, path, {{"edtid", "idpdv1", Rule::Text}});
        Binder counter(form.widget, sistema, {{"edtnf", "nf", Rule::WholeNumber}});
        Binder defaults(form.widget, confignf, {{"edtobs", "obs1", Rule::Text}});
        for (const Binder* b : {&terminal, &counter, &defaults})
            b->load();
        form.edit("edtid")->setText("CX2");
        form.edit("edtnf")->setText(failure == "bad number" ? "1a" : "11");
        form.edit("edtobs")->setText("NOVA");
        // The shop's database refuses the last store's write, after the
        // terminal's record and the counter were written with their history.
        if (failure == "shop refuses" && engine == Engine::Sqlite)
            shop.systemSql("create trigger recusa before update on confignf begin select raise(abort, 'recusado'); end");
        if (failure == "shop refuses" && engine == Engine::Postgres) {
            shop.systemSql("create function recusa() returns trigger language plpgsql as $$ begin raise exception 'recusado'; end $$");
            shop.systemSql("create trigger recusa before update on confignf for each row execute function recusa()");
        }
        std::function<void()> action;
        if (failure == "action fails")
            action = [] { throw Error("recusado"); };

        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&terminal, &counter, &defaults}, nullptr, action}}));

        QCOMPARE(int(terminalRows(shop).size()), 0);
        if (keeps)
            QCOMPARE(int(shopRows(shop).size()), 0);
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("CX1"));
        QCOMPARE(shop.record(shop.dm().dbdadosbd, "sistema").value("nf").toInt(), 10);
        QCOMPARE(shop.confignf().value("obs1").toString(), QString());
    }

    void secretsAreOnlyAltered_data() { addKeepsRows(); }

    // A masked box's field is recorded as "alterado": neither the old nor
    // the new secret reaches the history or its CSV; an unchanged secret
    // leaves no row.
    void secretsAreOnlyAltered()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, keeps);
        Shop shop(engine);
        keepShopHistory(shop, keeps);
        shop.systemSql("insert into confignf (smtp_senha) values ('SENHA-VELHA-DA-LOJA')");
        shop.terminal.setPath({{"pw", "SENHA-VELHA-DO-TERMINAL"}, {"Senha_Certificado_PFX", "PFX-QUE-FICA"}});
        HistoryForm form;
        form.edit("edtpw", "Senha");
        form.edit("edtpfx", "Senha do certificado");
        form.edit("edtsmtp", "Senha do e-mail")->setEchoMode(QLineEdit::Password);
        DatasetStore path(shop.dm().tblpath);
        StatementStore confignf(shop.dm().tblconfignf, shop.dm().qru, WhenNoRecord::Nothing);
        Binder terminal(form.widget, path,
                        {{"edtpw", "pw", Rule::Text, {.secret = true}},
                         {"edtpfx", "Senha_Certificado_PFX", Rule::Text, {.secret = true}}});
        // Masked by its form alone.
        Binder shopWide(form.widget, confignf, {{"edtsmtp", "smtp_senha", Rule::Text}});
        terminal.load();
        shopWide.load();
        form.edit("edtpw")->setText("SENHA-NOVA-DO-TERMINAL");
        form.edit("edtsmtp")->setText("SENHA-NOVA-DA-LOJA");
        saveInOrder({{{&terminal, &shopWide}}});

        std::vector<history::Change> all = terminalRows(shop);
        for (const history::Change& c : shopRows(shop))
            all.push_back(c);
        QCOMPARE(int(all.size()), 2);
        QStringList columns;
        for (const history::Change& c : all) {
            columns << c.column;
            QCOMPARE(c.after, QString("alterado"));
            QCOMPARE(c.before, QString());
        }
        columns.sort();
        QCOMPARE(columns, (QStringList{"pw", "smtp_senha"}));
        const QString csv = everything(shop);
        for (const char* secret : {"SENHA-VELHA-DA-LOJA", "SENHA-NOVA-DA-LOJA", "SENHA-VELHA-DO-TERMINAL",
                                   "SENHA-NOVA-DO-TERMINAL", "PFX-QUE-FICA"})
            QVERIFY2(!csv.contains(QLatin1String(secret)), secret);
        QVERIFY(csv.contains("alterado"));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstSaveHistory)
#include "tst_savehistory.moc"
