// The login window worked from the keyboard against a real system database:
// codes and passwords, badges, refusals and hostile text.
#include "support/scriptedui.h"
#include "support/testdb.h"

#include "app/autoriza.h"
#include "app/frmprinc.h"
#include "app/frmsenha.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zop;
using zop::test::ScriptedUi;
using zop::test::Engine;
using zop::test::TestTerminal;

namespace {

// Signs operators in through Tfrmsenha with simulated keys and clicks, then compares what the
// window leaves in autorizado, quem and nomequem with the operators stored in the database.
// initTestCase seeds five operators once per engine and the tests share them, so a test that
// alters the database has to restore it. ScriptedUi collects alerts, errors and beeps, and init
// empties these before each test or data row. The last two tests go through autoriza and
// guardaacesso, where a handler queued beforehand answers the modal window. main runs the class on
// SQLite and then on PostgreSQL.
const QString badgeAna = QStringLiteral("5600000000014");
const QString badgeSemSenha = QStringLiteral("5600000000021");
// A well-formed GTIN-13 that no seeded operator carries: 5 + 3×6 + 3×9 = 50, so the check digit is
// 0. A new number here needs a matching last digit.
const QString badgeDesconhecido = QStringLiteral("5600000000090");
const QString notFound = QStringLiteral("Usuário não encontrado !");

// How the operator ends the typing.
enum class Finish { EnterInPassword, ClickOk, EnterInCode };

} // namespace

// Makes the enum known to Qt's metatype system, through which addColumn and QFETCH carry the
// finish column. The macro specialises a Qt template, so it stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Finish)

class LoginTest : public QObject {
    Q_OBJECT
public:
    // Stores the engine and opens nothing, so main can build both objects before either run
    // connects.
    explicit LoginTest(Engine engine) : engine_(engine) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void check_data();
    void check();
    void hostileTextChangesNothing();
    void unknownBadgeEmptiesTheBoxesAndStaysOpen();
    void codeThatLooksLikeABadgeIsAnOrdinaryCode();
    void escCancelButtonAndArrowKeys();
    void boxesAreUpperCaseMaskedAndSwallowDoubleQuote();
    void refusedStatementShowsItsErrorAndKeepsTheWindow();
    void autorizaCopiesTheOperatorIntoTheMainForm();
    void guardRefusesWithBeepAndAlert();

private:
    void openForm(Tfrmsenha& form);
    void type(Tfrmsenha& form, const QString& user, const QString& senha);
    void addOperator(int codigo, const QString& codenome, const QString& senha, const QString& id,
                     const QList<int>& acessos);
    // Refers into the terminal's data module, so it may be used only between initTestCase and
    // cleanupTestCase.
    db::Database& bd() { return terminal_->dm().dbdadosbd; }

    Engine engine_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<TestTerminal> terminal_;
};

// Runs once per engine. The operators differ in what they prove: ANA has a password, a badge and
// right 6; BETO has only right 5; CAIO has a badge but an empty password; 5612345 is a code that
// starts like the badges; O'NEIL has apostrophes in both code and password.
void LoginTest::initTestCase()
{
    qInfo("engine: %s", qPrintable(test::engineName(engine_)));
    ui_ = std::make_unique<ScriptedUi>();
    terminal_ = std::make_unique<TestTerminal>();
    terminal_->connectFresh(engine_);
    addOperator(1, QStringLiteral("ANA"), QStringLiteral("123"), badgeAna, {3, 6});
    addOperator(2, QStringLiteral("BETO"), QStringLiteral("456"), QString(), {5});
    addOperator(3, QStringLiteral("CAIO"), QString(), badgeSemSenha, {6});
    addOperator(4, QStringLiteral("5612345"), QStringLiteral("9"), QString(), {6});
    addOperator(5, QStringLiteral("O'NEIL"), QStringLiteral("A'B"), QString(), {6});
}

void LoginTest::cleanupTestCase()
{
    terminal_.reset();
    ui_.reset();
}

// Binds the values instead of joining them into the SQL, so O'NEIL and A'B are stored as written.
// The name is built from the code, which is why the tests expect "Operador ANA" for ANA. Each
// entry of acessos becomes one row.
void LoginTest::addOperator(int codigo, const QString& codenome, const QString& senha, const QString& id,
                            const QList<int>& acessos)
{
    bd().run(QStringLiteral("insert into funcion (codigo,nome,codenome,senha,id) values (?,?,?,?,?)"),
             {codigo, QStringLiteral("Operador ") + codenome, codenome, senha, id});
    for (int acesso : acessos)
        bd().run(QStringLiteral("insert into acessos (codigo,acesso) values (?,?)"), {codigo, acesso});
}

// QtTest calls this before each test function and each data row. modalTitles and modalHandlers are
// not touched, so a test that compares the titles has to clear them itself.
void LoginTest::init()
{
    ui_->alerts.clear();
    ui_->errors.clear();
    ui_->beeps = 0;
}

// Runs after each test and data row. A window left visible fails here under its own title, before
// it can take the focus from the next one.
void LoginTest::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
}

void LoginTest::openForm(Tfrmsenha& form)
{
    form.acesso = acessoConfiguracao;
    form.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // can be checked only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.edtuser());
}

// Moves the focus directly, because Enter in the code box already acts on what was typed there.
// The keys are added to whatever a box holds; nothing is cleared first.
void LoginTest::type(Tfrmsenha& form, const QString& user, const QString& senha)
{
    form.edtuser()->setFocus();
    QTest::keyClicks(form.edtuser(), user);
    form.edtsenha()->setFocus();
    QTest::keyClicks(form.edtsenha(), senha);
}

void LoginTest::check_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<Finish>("finish");
    // The last three columns are what the form must hold afterwards. A refused row expects false,
    // 0 and an empty name.
    QTest::addColumn<bool>("autorizado");
    QTest::addColumn<int>("quem");
    QTest::addColumn<QString>("nome");

    QTest::newRow("right password, Enter") << "ana" << "123" << Finish::EnterInPassword << true << 1 << QStringLiteral("Operador ANA");
    QTest::newRow("right password, click") << "ANA" << "123" << Finish::ClickOk << true << 1 << QStringLiteral("Operador ANA");
    QTest::newRow("wrong password") << "ANA" << "124" << Finish::EnterInPassword << false << 0 << QStringLiteral("");
    QTest::newRow("unknown code") << "ZECA" << "123" << Finish::ClickOk << false << 0 << QStringLiteral("");
    // BETO's password is correct, so only the missing right can cause this refusal.
    QTest::newRow("no right 6") << "BETO" << "456" << Finish::EnterInPassword << false << 0 << QStringLiteral("");
    QTest::newRow("empty boxes") << "" << "" << Finish::ClickOk << false << 0 << QStringLiteral("");
    QTest::newRow("empty password") << "ANA" << "" << Finish::EnterInPassword << false << 0 << QStringLiteral("");
    QTest::newRow("empty code") << "" << "123" << Finish::ClickOk << false << 0 << QStringLiteral("");
    QTest::newRow("badge") << badgeAna << "" << Finish::EnterInCode << true << 1 << QStringLiteral("Operador ANA");
    // X is not ANA's password, yet operator 1 is expected: a badge in the code box counts even
    // when Enter is pressed in the password box.
    QTest::newRow("badge left in the code box") << badgeAna << "X" << Finish::EnterInPassword << true << 1 << QStringLiteral("Operador ANA");
    // CAIO holds right 6 and his badge is on file, so the empty password is what refuses him. The
    // window closes without an alert, unlike with an unknown badge.
    QTest::newRow("badge, operator without password") << badgeSemSenha << "" << Finish::EnterInCode << false << 0 << QStringLiteral("");
    // Typed in small letters while the database holds O'NEIL and A'B, so the row depends on the
    // boxes raising the text to capitals and on the apostrophes arriving intact.
    QTest::newRow("quote in an ordinary code") << "o'neil" << "a'b" << Finish::EnterInPassword << true << 5 << QStringLiteral("Operador O'NEIL");
}

void LoginTest::check()
{
    QFETCH(QString, user);
    QFETCH(QString, senha);
    QFETCH(Finish, finish);
    QFETCH(bool, autorizado);
    QFETCH(int, quem);
    QFETCH(QString, nome);

    Tfrmsenha form;
    openForm(form);
    type(form, user, senha);
    switch (finish) {
    case Finish::EnterInPassword:
        QTest::keyClick(form.edtsenha(), Qt::Key_Return);
        break;
    case Finish::ClickOk:
        QTest::mouseClick(form.btok(), Qt::LeftButton);
        break;
    case Finish::EnterInCode:
        // type() leaves the focus in the password box, so it has to come back before Enter is
        // pressed in the code box.
        form.edtuser()->setFocus();
        QTest::keyClick(form.edtuser(), Qt::Key_Return);
        break;
    }
    QVERIFY2(!form.isVisible(), "one attempt per window");
    QCOMPARE(form.autorizado, autorizado);
    QCOMPARE(form.quem, quem);
    QCOMPARE(form.nomequem, nome);
    // Holds for refused rows too: the window itself refuses silently, and the alert about a
    // missing right is tested with guardaacesso.
    QVERIFY(ui_->alerts.isEmpty());
    QVERIFY(ui_->errors.isEmpty());
}

void LoginTest::hostileTextChangesNothing()
{
    const QStringList attempts{
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("ANA' --"),
        QStringLiteral("X'; DELETE FROM FUNCION; --"),
        QStringLiteral("') UNION SELECT 1,'X',6 --"),
    };
    for (const QString& text : attempts) {
        Tfrmsenha form;
        openForm(form);
        // The same text goes into both boxes, so each of the two values is tried with it.
        type(form, text, text);
        QTest::keyClick(form.edtsenha(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QVERIFY2(!form.autorizado, qPrintable(text));
        QCOMPARE(form.quem, 0);
    }
    // An error here would mean that a text had broken the syntax of a statement instead of being
    // compared as plain data.
    QVERIFY(ui_->errors.isEmpty());
    auto rows = bd().run(QStringLiteral("select count(*) from funcion"));
    QVERIFY(rows.next());
    // Five is the number of operators seeded in initTestCase; adding one there changes this count.
    QCOMPARE(rows.value(0).toInt(), 5);
}

void LoginTest::unknownBadgeEmptiesTheBoxesAndStaysOpen()
{
    Tfrmsenha form;
    openForm(form);
    QTest::keyClicks(form.edtuser(), badgeDesconhecido);
    QTest::keyClick(form.edtuser(), Qt::Key_Return);
    QVERIFY(form.isVisible());
    QCOMPARE(ui_->beeps, 1);
    QCOMPARE(ui_->alertMessages(), QStringList{notFound});
    QCOMPARE(ui_->alerts.first().kind, 0);
    // The retry below relies on this: type() adds to the box, so a badge left behind would run
    // together with ANA.
    QVERIFY(form.edtuser()->text().isEmpty());
    QVERIFY(form.edtsenha()->text().isEmpty());
    QVERIFY(!form.autorizado);

    // The window allows another try.
    type(form, QStringLiteral("ANA"), QStringLiteral("123"));
    QTest::keyClick(form.edtsenha(), Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QVERIFY(form.autorizado);
}

void LoginTest::codeThatLooksLikeABadgeIsAnOrdinaryCode()
{
    // "5612345" begins with 56 but is no GTIN: Enter only moves on.
    Tfrmsenha form;
    openForm(form);
    QTest::keyClicks(form.edtuser(), QStringLiteral("5612345"));
    QTest::keyClick(form.edtuser(), Qt::Key_Return);
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::focusWidget(), form.edtsenha());
    QCOMPARE(form.edtuser()->text(), QStringLiteral("5612345"));
    QVERIFY(ui_->alerts.isEmpty());
    QTest::keyClicks(form.edtsenha(), QStringLiteral("9"));
    QTest::keyClick(form.edtsenha(), Qt::Key_Return);
    QVERIFY(form.autorizado);
    // Operator 4 is stored under exactly this code, so the digits were looked up as a code and not
    // as a badge.
    QCOMPARE(form.quem, 4);
}

void LoginTest::escCancelButtonAndArrowKeys()
{
    {
        Tfrmsenha form;
        openForm(form);
        QTest::keyClick(form.edtuser(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.edtsenha());
        QTest::keyClick(form.edtsenha(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.edtuser());
        // A valid code and password are typed before leaving, here and in the next block, so the
        // result shows that Esc and the cancel button discard even a pair that would be accepted.
        type(form, QStringLiteral("ANA"), QStringLiteral("123"));
        QTest::keyClick(form.edtsenha(), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.autorizado);
    }
    {
        Tfrmsenha form;
        openForm(form);
        type(form, QStringLiteral("ANA"), QStringLiteral("123"));
        QTest::mouseClick(form.btcancela(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.autorizado);
    }
}

void LoginTest::boxesAreUpperCaseMaskedAndSwallowDoubleQuote()
{
    Tfrmsenha form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Segurança"));
    openForm(form);
    // The typed text is a"n"a: both double quotes are dropped and the rest is raised, leaving ANA.
    QTest::keyClicks(form.edtuser(), QStringLiteral("a\"n\"a"));
    form.edtsenha()->setFocus();
    QTest::keyClicks(form.edtsenha(), QStringLiteral("x\"y"));
    QCOMPARE(form.edtuser()->text(), QStringLiteral("ANA"));
    QCOMPARE(form.edtsenha()->text(), QStringLiteral("XY"));
    QCOMPARE(form.edtsenha()->echoMode(), QLineEdit::Password);
    // displayText() gives one mask character per letter, so XY shows as two asterisks.
    QCOMPARE(form.edtsenha()->displayText(), QStringLiteral("**"));
    form.close();
}

void LoginTest::refusedStatementShowsItsErrorAndKeepsTheWindow()
{
    // Renaming the table makes the database itself refuse the statement that reads the rights,
    // with a message that names acessos.
    bd().run(QStringLiteral("alter table acessos rename to acessos_fora"));

    Tfrmsenha form;
    openForm(form);
    type(form, QStringLiteral("ANA"), QStringLiteral("123"));
    QTest::keyClick(form.edtsenha(), Qt::Key_Return);
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // the later tests without the table.
    bd().run(QStringLiteral("alter table acessos_fora rename to acessos"));

    QCOMPARE(ui_->errors.size(), 1);
    QVERIFY2(ui_->errors.first().contains(QStringLiteral("acessos")), qPrintable(ui_->errors.first()));
    QVERIFY(form.isVisible());
    QVERIFY(!form.autorizado);
    form.close();
}

void LoginTest::autorizaCopiesTheOperatorIntoTheMainForm()
{
    // autoriza is not given this form, yet the operator it accepts has to turn up in it, so the
    // form must exist before the call.
    Tfrmprinc princ;
    auto login = [](const QString& user, const QString& senha) {
        // The handler runs only when the dialog opens, after login() has returned, so it keeps its
        // own copies of the code and password.
        return [user, senha](QDialog& dialog) {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* form = qobject_cast<Tfrmsenha*>(&dialog);
            QVERIFY(form);
            QCOMPARE(form->acesso, acessoConfiguracao);
            QTest::keyClicks(form->edtuser(), user);
            QTest::keyClick(form->edtuser(), Qt::Key_Return);
            QTest::keyClicks(form->edtsenha(), senha);
            QTest::keyClick(form->edtsenha(), Qt::Key_Return);
        };
    };

    // Queued first, because autoriza does not return until its modal window has been answered.
    ui_->modalHandlers.enqueue(login(QStringLiteral("ANA"), QStringLiteral("123")));
    QVERIFY(autoriza(acessoConfiguracao));
    QCOMPARE(princ.quem, 1);
    QCOMPARE(princ.nomequem, QStringLiteral("Operador ANA"));

    ui_->modalHandlers.enqueue(login(QStringLiteral("ANA"), QStringLiteral("999")));
    QVERIFY(!autoriza(acessoConfiguracao));
    // princ still held operator 1 from the first sign-in, so a refusal must also wipe the previous
    // operator.
    QCOMPARE(princ.quem, 0);
    QCOMPARE(princ.nomequem, QString());
    QCOMPARE(ui_->modalTitles.last(), QStringLiteral("Segurança"));
}

void LoginTest::guardRefusesWithBeepAndAlert()
{
    // init() leaves the titles alone, and those of earlier tests would spoil the exact comparison
    // below.
    ui_->modalTitles.clear();
    ui_->modalHandlers.enqueue([](QDialog& dialog) {
        auto* form = qobject_cast<Tfrmsenha*>(&dialog);
        QVERIFY(form);
        // setText sends no key events, so the code is given in capitals, just as it is stored.
        form->edtuser()->setText(QStringLiteral("BETO"));
        form->edtsenha()->setText(QStringLiteral("456"));
        QTest::mouseClick(form->btok(), Qt::LeftButton);
    });
    QVERIFY(!guardaacesso());
    QCOMPARE(ui_->beeps, 1);
    QCOMPARE(ui_->alertMessages(), QStringList{QStringLiteral("Usuário não autorizado a realizar a operação !")});
    QCOMPARE(ui_->alerts.first().kind, 0);
    QCOMPARE(ui_->modalTitles, QStringList{QStringLiteral("Segurança")});

    // Cancelling the window is refused the same way.
    init();
    QVERIFY(!guardaacesso());
    QCOMPARE(ui_->alertMessages(), QStringList{QStringLiteral("Usuário não autorizado a realizar a operação !")});

    init();
    ui_->modalHandlers.enqueue([](QDialog& dialog) {
        auto* form = qobject_cast<Tfrmsenha*>(&dialog);
        form->edtuser()->setText(QStringLiteral("ANA"));
        form->edtsenha()->setText(QStringLiteral("123"));
        QTest::mouseClick(form->btok(), Qt::LeftButton);
    });
    QVERIFY(guardaacesso());
    QCOMPARE(ui_->beeps, 0);
    QVERIFY(ui_->alerts.isEmpty());
}

// The same operator check on the system database as a folder and on the server.
#include "support/testmain.h"
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LoginTest onSqlite(Engine::Sqlite);
    LoginTest onPostgres(Engine::Postgres);
    const int failedSqlite = QTest::qExec(&onSqlite, argc, argv);
    const int failedPostgres = QTest::qExec(&onPostgres, argc, argv);
    // qExec returns the number of failed tests, so the sum is zero only when both engines pass.
    return failedSqlite + failedPostgres;
}
#include "tst_login.moc"
