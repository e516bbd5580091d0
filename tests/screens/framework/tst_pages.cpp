// Pages that load when they become visible and save only while visible,
// one of them built from a declaration; `path` of a real local database.
#include "common/errors.h"
#include "screens/framework/formbuilder.h"
#include "screens/framework/pages.h"
#include "screens/framework/store.h"
#include "support/shop.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zop;
using namespace zop::screens;
using namespace zop::test;

namespace {

// Checks how a declared page becomes widgets and field bindings, and how a page set moves values
// between those widgets and the database as tabs change. This declaration feeds both sides:
// buildPage makes the boxes from it, and bindingsOf gives a Binder the matching box and column
// pairs. The middle test shares one store between two binders, one per tab, so a save that reached
// the hidden tab would show in the same record.
const PageDecl providerPage{
    "tabbb",
    "Banco Do Brasil",
    {
        {"Chave PIX", {"edtBBChavePIX", "Pix_PSPBB_Chave", Rule::Text}},
        {"Tipo Chave", {"cbxBBTipoChave", "Pix_TipoChave", Rule::Position, {.whenEmpty = "-1"}}, Widget::Combo,
         nullptr, {"CPF", "CNPJ", "Telefone"}},
        {"Client Secret", {"edtBBClientSecret", "pix_PSPBB_ClientSecret", Rule::Text, {.secret = true}}},
        {"Arquivo PFX", {"edBBArqPFX", "pix_PSPBB_arq_PFX", Rule::Text}, Widget::Line, "btbuscaarqpfxBB"},
    },
};

} // namespace

class TstPages : public QObject {
    Q_OBJECT

    ScriptedUi ui_;

private slots:
    void buildsAPageFromItsDeclaration()
    {
        QWidget* page = buildPage(providerPage);
        // The page is built without a parent, so this owner frees it and its children even when a
        // failed check returns early.
        std::unique_ptr<QWidget> owner(page);
        QCOMPARE(page->objectName(), QString("tabbb"));
        auto* key = page->findChild<QLineEdit*>("edtBBChavePIX");
        QVERIFY(key);
        auto* type = page->findChild<QComboBox*>("cbxBBTipoChave");
        QVERIFY(type);
        QCOMPARE(type->count(), 3);
        // Qt selects the first item added to an empty combo, so -1 here has to be set after the
        // three choices are filled in.
        QCOMPARE(type->currentIndex(), -1);
        QVERIFY(page->findChild<QToolButton*>("btbuscaarqpfxBB"));
        // Labels name their boxes, so messages can too.
        QCOMPARE(boxName(*key), QString("Chave PIX"));
        // Four boxes give four bindings; the PFX file button adds none.
        QCOMPARE(bindingsOf(providerPage).size(), std::size_t(4));
    }

    // Each page shows the stored values when it becomes visible; what was
    // typed on a page left without saving is gone when it comes back; the
    // save writes the visible page only.
    void pagesLoadWhenShownAndSaveOnlyTheVisibleOne()
    {
        TestTerminal terminal;
        terminal.setPath({{"pix_nomerecebedor", "LOJA"}, {"Pix_PSPBB_Chave", "CHAVE-1"}, {"Pix_TipoChave", ""}});
        QWidget form;
        auto* tabs = new QTabWidget(&form);
        auto* general = new QWidget;
        auto* name = new QLineEdit(general);
        name->setObjectName("edtRecebedorNome");
        tabs->addTab(general, "Geral");
        QWidget* bb = buildPage(providerPage);
        tabs->addTab(bb, "Banco Do Brasil");

        DatasetStore path(terminal.dm().tblpath);
        Binder generalBinder(form, path, {{"edtRecebedorNome", "pix_nomerecebedor", Rule::Text}});
        Binder bbBinder(form, path, bindingsOf(providerPage));
        // Declared after the binders whose addresses it is given, so it is destroyed before them.
        PageSet pages(*tabs);
        pages.addPage(general, {&generalBinder});
        int bbShown = 0;
        pages.addPage(bb, {&bbBinder}, [&] { ++bbShown; });
        bbBinder.prepare();
        // The first tab added is the current one, so only the general page loads and the other
        // page's callback count stays 0.
        pages.loadVisible();
        QCOMPARE(name->text(), QString("LOJA"));
        QCOMPARE(bbShown, 0);

        name->setText("NUNCA SALVO");
        tabs->setCurrentWidget(bb);
        QCOMPARE(bbShown, 1);
        auto* key = bb->findChild<QLineEdit*>("edtBBChavePIX");
        QCOMPARE(key->text(), QString("CHAVE-1"));
        // The stored type is empty, so the declared whenEmpty of -1 leaves nothing selected.
        QCOMPARE(bb->findChild<QComboBox*>("cbxBBTipoChave")->currentIndex(), -1);
        QCOMPARE(bb->findChild<QLineEdit*>("edtBBClientSecret")->echoMode(), QLineEdit::Password);
        tabs->setCurrentWidget(general);
        QCOMPARE(name->text(), QString("LOJA"));

        // Left unsaved on purpose: the row must still read LOJA after the other page is saved.
        name->setText("OUTRA LOJA");
        tabs->setCurrentWidget(bb);
        key->setText("CHAVE-2");
        bb->findChild<QComboBox*>("cbxBBTipoChave")->setCurrentIndex(1);
        pages.saveVisible();
        QSqlQuery q = terminal.dm().dbdados.run("select pix_nomerecebedor, Pix_PSPBB_Chave, Pix_TipoChave from path");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("LOJA"));
        QCOMPARE(q.value(1).toString(), QString("CHAVE-2"));
        // Rule::Position stores the index, so choosing CNPJ writes 1 and not its text.
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(pages.binders().size(), std::size_t(2));
        QCOMPARE(pages.bindersOf(bb).front(), &bbBinder);
    }

    void aPageOfAnotherControlIsRefused()
    {
        QTabWidget tabs;
        QWidget stray;
        PageSet pages(tabs);
        // The stray widget was never added as a tab, so registering it must throw.
        QVERIFY_THROWS_EXCEPTION(Error, pages.addPage(&stray, {}));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstPages)
#include "tst_pages.moc"
