// What a binding row says besides its value reaches its control when the
// screen attaches its bound rows: key behaviour, hint line and picker. The
// record is a real `path` of a local database in a temporary folder.
#include "data/dm.h"
#include "screens/framework/screen.h"
#include "screens/framework/store.h"
#include "support/scriptedui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace zop;
using namespace zop::screens;

namespace {

// The first text decides between the two answers and the second is echoed, so a test can tell
// which box each came from: "LOJA" and "42" give "ok:42". value() yields an empty string past the
// end, so a short list is harmless.
QString emptyProblem(const QStringList& texts)
{
    return texts.value(0).isEmpty() ? QStringLiteral("vazio") : QStringLiteral("ok:") + texts.value(1);
}

// What the picker of the second box answers next; none keeps the box.
std::optional<QString> nextChoice;
// Ignores its argument and hands back nextChoice, so a test must set that before it clicks the
// button.
std::optional<QString> choose(const QString&)
{
    return nextChoice;
}

// Both edtnumero rows navigate, so extra keys added once per row would count a single F3 press
// twice; the check for f3 == 1 guards against that.
const Bindings rows{
    {"edtnumero", "idpdv1", Rule::Text,
     {.keys = {.highlight = true, .navigate = true, .swallow = "\"", .filter = CharFilter::Digits}}},
    // The same box bound again gets the screen's extra keys only once.
    {"edtnumero", "idpdv2", Rule::Text,
     {.direction = Direction::SaveOnly, .keys = {.highlight = true, .navigate = true}}},
    {"edtnome", "idpdv3", Rule::Text,
     {.picker = {"btbusca", choose}, .hint = {"lbaviso", emptyProblem, true, "edtcodigo"}}},
    {"edtcodigo", "idpdv4", Rule::Text, {.keys = {.filter = CharFilter::Digits}}},
};

class Rows : public Screen {
public:
    // The rows refer to controls by object name, so bind() can run before the boxes exist, but
    // attachBoundRows() has to come last, once every control is created and named.
    explicit Rows(Store& store)
    {
        bind(store, rows);
        auto* layout = new QVBoxLayout(this);
        // Goes through the addresses of the members because the pointers are still unset here.
        // Creation order is also Qt's default tab order, and the Return check expects nome to
        // follow numero.
        for (QLineEdit** e : {&numero, &nome, &codigo}) {
            *e = new QLineEdit(this);
            layout->addWidget(*e);
        }
        numero->setObjectName("edtnumero");
        nome->setObjectName("edtnome");
        codigo->setObjectName("edtcodigo");
        aviso = new QLabel(this);
        aviso->setObjectName("lbaviso");
        busca = new QPushButton("...", this);
        busca->setObjectName("btbusca");
        leave = new QPushButton("ESC - Voltar", this);
        for (QWidget* w : std::initializer_list<QWidget*>{aviso, busca, leave})
            layout->addWidget(w);
        KeyRules extra;
        extra.functionKeys.emplace_back(Qt::Key_F3, [this] { ++f3; });
        attachBoundRows(leave, extra);
    }
    QLineEdit* numero;
    QLineEdit* nome;
    QLineEdit* codigo;
    QLabel* aviso;
    QPushButton* busca;
    QPushButton* leave;
    int f3 = 0;

protected:
    void load() override {}
};

} // namespace

class TstBoundRows : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    // Members are destroyed in reverse order: store, database, scripted UI, and the temporary
    // folder last, after the database that lives in it.
    std::unique_ptr<test::ScriptedUi> ui_;
    std::unique_ptr<Tdm> dm_;
    std::unique_ptr<DatasetStore> store_;

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        ui_ = std::make_unique<test::ScriptedUi>();
        dm_ = std::make_unique<Tdm>(work_.path());
        // A failed check returns from the function, so the table is not opened on a database that
        // could not be created.
        QVERIFY2(dm_->creationError().isEmpty(), qPrintable(dm_->creationError()));
        dm_->tblpath.open();
        store_ = std::make_unique<DatasetStore>(dm_->tblpath);
    }

    void cleanupTestCase()
    {
        // The store was built on a table of dm_, so it goes before its owner.
        store_.reset();
        dm_.reset();
        ui_.reset();
    }

    void rowKeysReachTheirBox()
    {
        Rows s(*store_);
        s.show();
        // Focus changes only take effect in an active window, and the colour and hasFocus() checks
        // below depend on them.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        const QColor idle(0xF4, 0xF7, 0xFC);
        // The first box takes the focus when the screen opens.
        s.leave->setFocus();
        // A highlighted box without focus shows the idle colour; codigo has no highlight in its
        // row and keeps the default one.
        QCOMPARE(s.numero->palette().color(QPalette::Base), idle);
        QCOMPARE(s.codigo->palette().color(QPalette::Base), QPalette().color(QPalette::Base));

        s.numero->setFocus();
        // The letter and the quote are both dropped, leaving "12". The quote is no digit either,
        // so this does not tell swallow from the digit filter.
        QTest::keyClicks(s.numero, "1a\"2");
        QCOMPARE(s.numero->text(), QString("12"));
        QCOMPARE(s.numero->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
        QTest::keyClick(s.numero, Qt::Key_F3);
        QCOMPARE(s.f3, 1);
        // Return moves on to the next box, and losing the focus puts numero back to its idle
        // colour.
        QTest::keyClick(s.numero, Qt::Key_Return);
        QVERIFY(s.nome->hasFocus());
        QCOMPARE(s.numero->palette().color(QPalette::Base), idle);

        // A box that does not navigate gets no extra keys; Esc is the
        // window's leave button wherever the focus is.
        s.codigo->setFocus();
        QTest::keyClicks(s.codigo, "x7");
        QCOMPARE(s.codigo->text(), QString("7"));
        // The count stays at 1 from the earlier press in numero, since codigo's row does not set
        // navigate.
        QTest::keyClick(s.codigo, Qt::Key_F3);
        QCOMPARE(s.f3, 1);

        int left = 0;
        connect(s.leave, &QPushButton::clicked, this, [&left] { ++left; });
        QTest::keyClick(s.codigo, Qt::Key_Escape);
        QCOMPARE(left, 1);
        // Sent straight to numero, which has key rules of its own, yet Esc must still click the
        // button exactly once: left goes from 1 to 2.
        QTest::keyClick(s.numero, Qt::Key_Escape);
        QCOMPARE(left, 2);
        s.close();
    }

    // The first check runs before any edit, so attaching the rows must already fill the label.
    // Changing codigo alone from 42 to 43 then shows that the extra box is watched too, not just
    // the row's own.
    void rowHintReadsItsBoxes()
    {
        Rows s(*store_);
        QCOMPARE(s.aviso->text(), QString("vazio"));
        s.codigo->setText("42");
        s.nome->setText("LOJA");
        QCOMPARE(s.aviso->text(), QString("ok:42"));
        s.codigo->setText("43");
        QCOMPARE(s.aviso->text(), QString("ok:43"));
    }

    void rowPickerFillsItsBox()
    {
        Rows s(*store_);
        s.nome->setText("ANTES");
        // An empty optional stands for a cancelled choice and must leave "ANTES" in place, unlike
        // an empty string, which would be a value.
        nextChoice = std::nullopt;
        s.busca->click();
        QCOMPARE(s.nome->text(), QString("ANTES"));
        nextChoice = QStringLiteral("ESCOLHIDO");
        s.busca->click();
        QCOMPARE(s.nome->text(), QString("ESCOLHIDO"));
    }

    // The every-screen check sees the names a row's picker and hint use.
    void problemsNameARowsPickerAndHint()
    {
        QWidget form;
        auto* edit = new QLineEdit(&form);
        edit->setObjectName("edtnome");
        // Only edtnome exists at this point, so the other three names are reported, in the order
        // picker button, hint label, extra hint box.
        Binder binder(form, *store_,
                      {{"edtnome", "idpdv3", Rule::Text,
                        {.picker = {"btbusca", choose}, .hint = {"lbaviso", emptyProblem, true, "edtcodigo"}}}});
        QCOMPARE(binder.problems(), QStringList({"control btbusca", "control lbaviso", "control edtcodigo"}));
        auto* button = new QPushButton(&form);
        button->setObjectName("btbusca");
        auto* label = new QLabel(&form);
        label->setObjectName("lbaviso");
        auto* other = new QLineEdit(&form);
        other->setObjectName("edtcodigo");
        // The same binder now reports nothing, so problems() has to look the controls up on each
        // call instead of keeping what it found at construction.
        QCOMPARE(binder.problems(), QStringList());
    }
};

#include "support/testmain.h"
// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp; without
// it the meta-object code would be missing at link time.
QTEST_MAIN(TstBoundRows)
#include "tst_boundrows.moc"
