// The binder loads and saves controls by a table, one rule per binding; the
// record is a real `path` of a local database in a temporary folder.
#include "common/errors.h"
#include "data/memoryrecord.h"
#include "data/dm.h"
#include "support/scriptedui.h"
#include "screens/framework/binding.h"
#include "screens/framework/save.h"
#include "screens/framework/store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace zop;
using namespace zop::screens;

// Exercises the binder against a real dataset: a case puts a value into `path`, builds a fresh
// Form, joins control and field by a small Binder table, then loads or saves and compares what the
// control shows or what the field holds. Tdm and its database are made once and shared by the
// cases, so a value written by one is still there for the next, and a case that depends on a
// starting value stores it first. Most cases are data-driven, with a Rule as a column, which is
// why the type is declared to the meta-object system here. The last cases call the helpers
// linesText, chosenEntry, showText and wholeNumber directly, without the database.
Q_DECLARE_METATYPE(zop::screens::Rule)

namespace {

// Per-binding options by name, for data-driven rows.
Options optionsNamed(const QString& name)
{
    // whenEmpty is a text that stands in for an empty value in both directions: a null field shows
    // "1", and an emptied box saves 1. A stored 7 is left alone.
    if (name == "series")
        return {.whenEmpty = "1"};
    // The first number of a Floor is the lowest value that is kept, the second is what replaces a
    // lower one. Here they are equal, so 12 becomes 30 and 45 stays.
    if (name == "quality")
        return {.floor = Floor{30, 30}};
    // The two numbers of the Floor differ: a stored 0 is below 1 and turns into 3600, not into 1,
    // while 120 is kept as typed.
    if (name == "timeout")
        return {.floor = Floor{1, 3600}, .range = Range{0, 999999}};
    // whenEmpty covers an empty box and whenNotNumber a text such as "1x"; both give 60. Digits
    // too many for any whole number do not count as "not a number" and are still refused as out of
    // range.
    if (name == "dfe")
        return {.whenEmpty = "60", .whenNotNumber = 60};
    if (name == "model")
        return {.whenEmpty = "1", .whenNotNumber = 1};
    // Without this a null position reads as 0 and selects the first item; with it a null field
    // shows no choice.
    if (name == "keytype")
        return {.whenEmpty = "-1"};
    if (name == "loadonly")
        return {.direction = Direction::LoadOnly};
    if (name == "saveonly")
        return {.direction = Direction::SaveOnly};
    if (name == "range")
        return {.range = Range{0, 999}};
    // A floor on a position turns "none" into the first item: -1 is below 0 and becomes 0. A
    // position past the end, such as 9, is above the floor and is not changed.
    if (name == "firstwhennone")
        return {.floor = Floor{0, 0}};
    if (name == "fivedecimals")
        return {.decimals = 5};
    // The empty name used by rows without options ends here too. A name not listed above gives the
    // same default options, so a new row's name must match one of the tests exactly.
    return {};
}

} // namespace

namespace {

// A form holding one control of each kind, all named "c" apart from the kind.
struct Form {
    // Must stay the first member: the initialisers below pass its address as the parent, and
    // members are initialised in the order they are declared. As the parent it also owns the
    // controls and deletes them with the form.
    QWidget widget;
    QLineEdit* edit = new QLineEdit(&widget);
    QCheckBox* check = new QCheckBox(&widget);
    QComboBox* combo = new QComboBox(&widget);
    QComboBox* editableCombo = new QComboBox(&widget);
    QComboBox* codedCombo = new QComboBox(&widget);
    QGroupBox* radios = new QGroupBox(&widget);
    QSpinBox* spin = new QSpinBox(&widget);
    QPlainTextEdit* memo = new QPlainTextEdit(&widget);

    // Gives each control the object name by which the binding tables, state() and setState() find
    // it, and fills the lists with items whose position or text the data rows count on. Changing
    // an item here changes the expected values of the rows that use it.
    Form()
    {
        edit->setObjectName("edit");
        check->setObjectName("check");
        combo->setObjectName("combo");
        combo->addItems({"zero", "um", "dois", "três"});
        editableCombo->setObjectName("editableCombo");
        editableCombo->setEditable(true);
        // Keeps typed text from being added to the list as a new item, so the positions expected
        // by the rows stay as set up here.
        editableCombo->setInsertPolicy(QComboBox::NoInsert);
        // Two entries differ only in case, at positions 1 and 2, to show which one wins: the text
        // "Cheque" equals both and resolves to 2, the last.
        editableCombo->addItems({"Dinheiro", "CHEQUE", "cheque", "Cartão"});
        codedCombo->setObjectName("codedCombo");
        // The codes have leading zeros and different lengths, so that comparing them as numbers
        // can be told from comparing texts, and the last entry has no code at all.
        codedCombo->addItems({"007 PRECO", "1234 PESO", "012 NOME", "sem codigo"});
        radios->setObjectName("radios");
        for (int i = 0; i < 3; ++i)
            new QRadioButton(QString::number(i), radios);
        spin->setObjectName("spin");
        spin->setRange(-1000, 1000);
        memo->setObjectName("memo");
    }

    // What the operator sees in a control, as one text.
    QString state(const QString& name) const
    {
        // The name must be one given in the constructor. A name that finds nothing fails each cast
        // in turn and reaches the radio branch, which uses the pointer unchecked.
        QObject* o = widget.findChild<QObject*>(name);
        if (auto* e = qobject_cast<QLineEdit*>(o))
            return e->text();
        if (auto* c = qobject_cast<QCheckBox*>(o))
            return c->isChecked() ? "checked" : "cleared";
        // Both index and text are given because in an editable list they can disagree: with
        // Dinheiro selected and Vale typed over it, the state is "0:Vale". With nothing selected
        // or typed it is "-1:".
        if (auto* c = qobject_cast<QComboBox*>(o))
            return QString("%1:%2").arg(c->currentIndex()).arg(c->currentText());
        if (auto* s = qobject_cast<QSpinBox*>(o))
            return QString::number(s->value());
        if (auto* m = qobject_cast<QPlainTextEdit*>(o))
            return m->toPlainText();
        // What is left is the radio group. Every checked button is listed, so no choice gives
        // "radios:" and two checked at once would show up as "radios:0,2" instead of passing for
        // one.
        QStringList checked;
        const auto buttons = o->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                checked << QString::number(i);
        return "radios:" + checked.join(",");
    }

    // Works a control as the operator would leave it, from the same kind of text.
    void setState(const QString& name, const QString& s)
    {
        // Accepts the texts state() produces, and also "junk", which is used to unsettle a control
        // before a load: an edit or memo then holds the word itself, a spin box goes to 0 and a
        // radio group has nothing checked.
        QObject* o = widget.findChild<QObject*>(name);
        if (auto* e = qobject_cast<QLineEdit*>(o))
            e->setText(s);
        else if (auto* c = qobject_cast<QCheckBox*>(o))
            c->setChecked(s == "checked");
        else if (auto* l = qobject_cast<QComboBox*>(o)) {
            // With no colon in the text, as in "junk", left(-1) gives the whole string; that is
            // not a number, so item 0 is selected, and an editable list then shows the whole word.
            // With "-1:" the selection is cleared.
            const int colon = s.indexOf(':');
            l->setCurrentIndex(s.left(colon).toInt());
            // Typed text comes after the selection, since selecting an item overwrites the edit
            // text. Done in this order "0:CHEQUE" leaves item 0 selected with another text over
            // it, as an operator typing would.
            if (l->isEditable())
                l->setEditText(s.mid(colon + 1));
        } else if (auto* sp = qobject_cast<QSpinBox*>(o))
            sp->setValue(s.toInt());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(o))
            m->setPlainText(s);
        else {
            const auto buttons = o->findChildren<QRadioButton*>();
            for (int i = 0; i < buttons.size(); ++i) {
                // An exclusive group does not let its checked button be unchecked directly, so
                // exclusiveness is lifted while the button is set. Without this "radios:" could
                // not clear a choice. It is put back afterwards so that the binder meets an
                // ordinary group.
                buttons[i]->setAutoExclusive(false);
                buttons[i]->setChecked(s == "radios:" + QString::number(i));
                buttons[i]->setAutoExclusive(true);
            }
        }
    }
};

} // namespace

// The dataset stays open for the whole run and is used both by the helpers and, through
// pathStore_, by the binder. Qt Test calls the slots in declaration order, with init() before each
// data row, so every row has a new store over the same table and whatever record the earlier cases
// left.
class TstBinder : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    // The members held by pointer are made in initTestCase and released in a set order in
    // cleanupTestCase, instead of living and dying with the test object.
    std::unique_ptr<test::ScriptedUi> ui_;
    std::unique_ptr<Tdm> dm_;

    db::TableDataset& path() { return dm_->tblpath; }
    std::unique_ptr<DatasetStore> pathStore_;

    // Stores one field of `path` from its text; "<null>" stores null.
    void store(const QString& field, const QString& text)
    {
        // Writes through the same dataset the binder reads, so a load that follows sees the value.
        // The text is in the form the field itself reads, such as "1234,5" with a comma. The post
        // ends the edit, so the binder starts from a dataset that is only browsing.
        path().edit();
        if (text == "<null>")
            path().setNull(field);
        else
            path().setText(field, text);
        path().post();
    }

    // Closes and reopens the dataset first, so the answer comes from the database and not from
    // values still held by the dataset. Null comes back as "<null>", which keeps it apart from an
    // empty text: saving an empty box into idpdv1 must give "".
    QString stored(const QString& field)
    {
        path().close();
        path().open();
        return path().isNull(field) ? "<null>" : path().fieldText(field);
    }

private slots:
    // The order matters: the folder must exist before Tdm makes its database in it, and a creation
    // error must be reported before the table is opened. A failed check leaves the function at
    // once.
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        ui_ = std::make_unique<test::ScriptedUi>();
        dm_ = std::make_unique<Tdm>(work_.path());
        QVERIFY2(dm_->creationError().isEmpty(), qPrintable(dm_->creationError()));
        path().open();
    }

    // Each case reads through a store of its own, as each screen does.
    void init()
    {
        pathStore_ = std::make_unique<DatasetStore>(path());
    }

    void cleanupTestCase()
    {
        // The store refers to a table that lives inside Tdm, so it goes before Tdm does. The
        // temporary folder is a member and is removed last, after the database in it has been let
        // go.
        pathStore_.reset();
        dm_.reset();
        ui_.reset();
    }

    void load_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("shown");

        QTest::newRow("text") << "edit" << "idpdv1" << Rule::Text << "CAIXA 01" << "CAIXA 01";
        QTest::newRow("text null") << "edit" << "idpdv1" << Rule::Text << "<null>" << "";
        QTest::newRow("text longer than typing limit shown whole")
            << "edit" << "TEF_Pasta_Integrar" << Rule::Text << "/integracao/tef/pasta/muito/longa" << "/integracao/tef/pasta/muito/longa";
        QTest::newRow("memo text") << "memo" << "TA_termo_cupom80mm_1" << Rule::Text << "linha" << "linha";

        QTest::newRow("by text true") << "check" << "TA_prevenda" << Rule::BoolByText << "True" << "checked";
        QTest::newRow("by text false") << "check" << "TA_prevenda" << Rule::BoolByText << "False" << "cleared";
        QTest::newRow("by text null") << "check" << "TA_prevenda" << Rule::BoolByText << "<null>" << "cleared";
        // On a text field the two check box rules part ways: by text, only the word "true" in any
        // case checks the box, so "1" leaves it cleared; by value, "1" checks it.
        QTest::newRow("by text of a string TRUE") << "check" << "id" << Rule::BoolByText << "tRuE" << "checked";
        QTest::newRow("by text of a string 1") << "check" << "id" << Rule::BoolByText << "1" << "cleared";
        QTest::newRow("by value true") << "check" << "TA_infos_prod" << Rule::BoolByValue << "True" << "checked";
        QTest::newRow("by value null") << "check" << "TA_infos_prod" << Rule::BoolByValue << "<null>" << "cleared";
        QTest::newRow("by value of a string 1") << "check" << "id" << Rule::BoolByValue << "1" << "checked";

        // A null position counts as 0. The rows for the two shifted rules below follow from the
        // same reading, which is why null there selects nothing or the second item.
        QTest::newRow("position null is first") << "combo" << "TA_formaoperacao" << Rule::Position << "<null>" << "0:zero";
        QTest::newRow("position 2") << "combo" << "TA_formaoperacao" << Rule::Position << "2" << "2:dois";
        // A position past the last item selects nothing; it is not pulled back to the nearest one.
        // With four items, 9 shows "-1:" and not "3:três".
        QTest::newRow("position beyond the items") << "combo" << "TA_formaoperacao" << Rule::Position << "9" << "-1:";
        QTest::newRow("position stored as none") << "combo" << "TA_formaoperacao" << Rule::Position << "-1" << "-1:";
        QTest::newRow("radio position 1") << "radios" << "TA_formaoperacao" << Rule::Position << "1" << "radios:1";
        QTest::newRow("radio position none") << "radios" << "TA_formaoperacao" << Rule::Position << "-1" << "radios:";

        // The field holds the position plus one, so loading subtracts one: 4 selects item 3, and
        // null, read as 0, gives -1, no selection.
        QTest::newRow("plus one null is none") << "combo" << "paygoqrcode" << Rule::PositionPlus1 << "<null>" << "-1:";
        QTest::newRow("plus one 1 is first") << "combo" << "paygoqrcode" << Rule::PositionPlus1 << "1" << "0:zero";
        QTest::newRow("plus one 4 is last") << "combo" << "paygoqrcode" << Rule::PositionPlus1 << "4" << "3:três";
        // The field holds the position minus one, so loading adds one: -1 selects item 0, and
        // null, read as 0, selects item 1.
        QTest::newRow("minus one null is second") << "combo" << "NFCE_Modelo_de_DANFCE" << Rule::PositionMinus1 << "<null>" << "1:um";
        QTest::newRow("minus one -1 is first") << "combo" << "NFCE_Modelo_de_DANFCE" << Rule::PositionMinus1 << "-1" << "0:zero";

        QTest::newRow("whole number null") << "edit" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "<null>" << "";
        QTest::newRow("whole number") << "edit" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "12" << "12";
        QTest::newRow("whole number in a spin box") << "spin" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "7" << "7";

        // Money is shown with thousands points and two decimals, padded on the left to 14
        // characters: "1.234,50" has eight, so six blanks come before it. Null shows as 0,00,
        // whereas the whole number and decimal rules leave the box empty.
        QTest::newRow("money") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Money << "1234,5" << "      1.234,50";
        QTest::newRow("money null") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Money << "<null>" << "          0,00";
        QTest::newRow("decimal") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "12,5" << "12,5";
        QTest::newRow("decimal zero") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "0" << "0";
        QTest::newRow("decimal negative") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "-0,25" << "-0,25";
        // The value is written out digit by digit, because the decimal rule refuses both exponents
        // and thousands points when it reads the box back.
        QTest::newRow("decimal without exponent or points") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "1e20" << "100000000000000000000";
        QTest::newRow("decimal null") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "<null>" << "";

        // The comparison ignores case and keeps the last match: "Cheque" equals items 1 and 2, and
        // 2 is selected. Without a match both selection and text are cleared, so the stored text
        // is not shown.
        QTest::newRow("list entry, last equal ignoring case") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "Cheque" << "2:cheque";
        QTest::newRow("list entry exact") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "cartão" << "3:Cartão";
        QTest::newRow("list entry without match") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "PIX" << "-1:";
        QTest::newRow("list entry null") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "<null>" << "-1:";

        // Codes are compared as numbers, so a stored 7 finds "007 PRECO". The whole code has to
        // agree: 123 does not find "1234 PESO".
        QTest::newRow("coded entry by its code") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "7" << "0:007 PRECO";
        QTest::newRow("coded entry of four digits") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "1234" << "1:1234 PESO";
        QTest::newRow("coded entry not listed") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "123" << "-1:";
        QTest::newRow("coded entry null") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "<null>" << "-1:";
        // Saving an entry without a code also writes 0, so 0 must not lead back to "sem codigo" or
        // to any other entry.
        QTest::newRow("coded entry zero matches no entry") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "0" << "-1:";
    }

    void load()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(Rule, rule);
        QFETCH(QString, storedText);
        QFETCH(QString, shown);

        store(field, storedText);
        Form form;
        // The control is first put into a state other than the one expected where it can be, so
        // that a load that does nothing is noticed. A check box has only two states and gets the
        // opposite one.
        form.setState(control, control == "check" ? (shown == "checked" ? "cleared" : "checked") : "junk");
        // Named variables, not temporaries: the table is given plain pointers into these arrays,
        // and they must stay valid for as long as the binder uses them.
        const QByteArray c = control.toLatin1(), f = field.toLatin1();
        Binder binder(form.widget, *pathStore_, {{c.constData(), f.constData(), rule}});
        binder.load();
        QCOMPARE(form.state(control), shown);
    }

    void save_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("storedText");

        QTest::newRow("text") << "edit" << "idpdv1" << Rule::Text << "CAIXA 01" << "CAIXA 01";
        // idpdv1 holds 15 characters, so the 20 typed are cut to the first 15 and saved without an
        // error.
        QTest::newRow("text cut to the field's width") << "edit" << "idpdv1" << Rule::Text << "12345678901234567890" << "123456789012345";
        QTest::newRow("empty text") << "edit" << "idpdv1" << Rule::Text << "" << "";
        QTest::newRow("checked") << "check" << "TA_prevenda" << Rule::BoolByText << "checked" << "True";
        QTest::newRow("cleared") << "check" << "TA_prevenda" << Rule::BoolByText << "cleared" << "False";
        QTest::newRow("by value cleared") << "check" << "TA_infos_prod" << Rule::BoolByValue << "cleared" << "False";
        QTest::newRow("position") << "combo" << "TA_formaoperacao" << Rule::Position << "1:um" << "1";
        QTest::newRow("position none") << "combo" << "TA_formaoperacao" << Rule::Position << "-1:" << "-1";
        QTest::newRow("radio position") << "radios" << "TA_formaoperacao" << Rule::Position << "radios:2" << "2";
        QTest::newRow("radio position none") << "radios" << "TA_formaoperacao" << Rule::Position << "radios:" << "-1";
        QTest::newRow("plus one") << "combo" << "paygoqrcode" << Rule::PositionPlus1 << "3:três" << "4";
        // The reverse of loading: no selection is -1, and adding one gives 0. For the minus-one
        // rule below, item 0 becomes -1 and item 3 becomes 2.
        QTest::newRow("plus one none") << "combo" << "paygoqrcode" << Rule::PositionPlus1 << "-1:" << "0";
        QTest::newRow("minus one first") << "combo" << "NFCE_Modelo_de_DANFCE" << Rule::PositionMinus1 << "0:zero" << "-1";
        QTest::newRow("minus one") << "combo" << "NFCE_Modelo_de_DANFCE" << Rule::PositionMinus1 << "3:três" << "2";
        QTest::newRow("whole number empty") << "edit" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "" << "0";
        QTest::newRow("whole number leading zeros") << "edit" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "007" << "7";
        QTest::newRow("whole number from a spin box") << "spin" << "NFCE_Avanco_Impressora_ESC_POS" << Rule::WholeNumber << "42" << "42";
        // Money accepts thousands points in the typed text. The decimal rule does not, and the
        // same kind of text stops its save.
        QTest::newRow("money") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Money << "1.234,56" << "1234,56";
        QTest::newRow("money empty") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Money << "" << "0";
        QTest::newRow("decimal with comma") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "12,5" << "12,5";
        QTest::newRow("decimal whole") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << " 7 " << "7";
        QTest::newRow("decimal without whole digits") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << ",5" << "0,5";
        QTest::newRow("decimal negative") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "-3," << "-3";
        QTest::newRow("decimal empty") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Decimal << "" << "0";
        QTest::newRow("list entry selected") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "0:Dinheiro" << "Dinheiro";
        // What is saved is the entry's own spelling, not the typed one: "cartão" is stored as
        // "Cartão". A text that equals no entry, such as Vale, is stored as typed.
        QTest::newRow("list entry typed in other case") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "-1:cartão" << "Cartão";
        // The text counts, not the selection it was typed over. Item 0 is still selected, but
        // CHEQUE matches items 1 and 2, and the last one gives "cheque".
        QTest::newRow("list entry typed over a selection") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "0:CHEQUE" << "cheque";
        QTest::newRow("list entry typed, no entry") << "editableCombo" << "TA_formatroco" << Rule::ListEntry << "-1:Vale" << "Vale";

        // A list that takes typed text has chosen nothing while its text is no entry.
        QTest::newRow("position typed, no entry") << "editableCombo" << "TA_formaoperacao" << Rule::Position << "1:Vale" << "-1";
        QTest::newRow("position typed, an entry") << "editableCombo" << "TA_formaoperacao" << Rule::Position << "0:cartão" << "3";
        // A selected item whose own text is still shown is taken as it is. The search for the last
        // equal text would give 2 here, so it must run only when text and selection differ.
        QTest::newRow("position chosen") << "editableCombo" << "TA_formaoperacao" << Rule::Position << "1:CHEQUE" << "1";

        QTest::newRow("coded entry saves its code") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "0:007 PRECO" << "7";
        QTest::newRow("coded entry of four digits saves them all") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "1:1234 PESO" << "1234";
        QTest::newRow("coded entry none saves 0") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "-1:" << "0";
        QTest::newRow("entry without a code saves 0") << "codedCombo" << "TA_formaoperacao" << Rule::CodedEntry << "3:sem codigo" << "0";
    }

    void save()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(Rule, rule);
        QFETCH(QString, state);
        QFETCH(QString, storedText);

        // Starting from null makes a save that writes nothing fail, since no row expects "<null>".
        store(field, "<null>");
        Form form;
        form.setState(control, state);
        const QByteArray c = control.toLatin1(), f = field.toLatin1();
        Binder binder(form.widget, *pathStore_, {{c.constData(), f.constData(), rule}});
        saveInOrder({{{&binder}}});
        QCOMPARE(stored(field), storedText);
    }

    // A value that cannot be converted stops the save before anything is
    // written, and the error names the box by its label.
    void badValueWritesNothing_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("badText");
        QTest::newRow("whole number") << Rule::WholeNumber << "NFCE_Avanco_Impressora_ESC_POS" << "12x";
        QTest::newRow("money") << Rule::Money << "Pix_PSPMatera_MediatorFee" << "1,2,3";
        // The decimal rule knows one separator, the comma. A point is refused rather than guessed
        // at, since "12.5" could be meant as a decimal or as a misplaced thousands point.
        QTest::newRow("decimal with a point") << Rule::Decimal << "Pix_PSPMatera_MediatorFee" << "12.5";
        QTest::newRow("decimal with thousands") << Rule::Decimal << "Pix_PSPMatera_MediatorFee" << "1.234,5";
        QTest::newRow("decimal letters") << Rule::Decimal << "Pix_PSPMatera_MediatorFee" << "doze";
        QTest::newRow("decimal exponent") << Rule::Decimal << "Pix_PSPMatera_MediatorFee" << "1e999";
        QTest::newRow("decimal two commas") << Rule::Decimal << "Pix_PSPMatera_MediatorFee" << "1,2,3";
    }

    void badValueWritesNothing()
    {
        QFETCH(Rule, rule);
        QFETCH(QString, field);
        QFETCH(QString, badText);
        // The table has a good value before the bad one. The stored ANTES must survive, which
        // holds only if every value is converted before the first field is written.
        store("idpdv1", "ANTES");
        Form form;
        form.edit->setText("DEPOIS");
        auto* bad = new QLineEdit(badText, &form.widget);
        bad->setObjectName("bad");
        // The ampersand marks the label's shortcut key and must not show up in the message, which
        // is expected to begin with the plain label text. The buddy link is what ties the label to
        // the box.
        auto* label = new QLabel("&Avanço da impressora", &form.widget);
        label->setBuddy(bad);
        const QByteArray f = field.toLatin1();
        Binder binder(form.widget, *pathStore_, {{"edit", "idpdv1", Rule::Text}, {"bad", f.constData(), rule}});
        try {
            saveInOrder({{{&binder}}});
            QFAIL("a bad value was saved");
        } catch (const Error& e) {
            QVERIFY2(e.text().startsWith("Avanço da impressora: "), qPrintable(e.text()));
            QVERIFY2(e.text().contains(badText), qPrintable(e.text()));
        }
        // Checked before stored() is called, because that closes and reopens the dataset and would
        // hide an edit left pending.
        QCOMPARE(path().state(), db::TableDataset::State::Browse);
        QCOMPARE(stored("idpdv1"), QString("ANTES"));
    }

    // What a binding's options add to its rule, loading and saving; "<kept>"
    // means the control was not loaded, "<unchanged>" that nothing was saved.
    void optionsLoadAndSave_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");

        const QString n = "NFCE_Avanco_Impressora_ESC_POS";
        QTest::newRow("empty shows and saves its default") << "edit" << n << Rule::WholeNumber << "series" << "<null>" << "1" << "" << "1";
        QTest::newRow("a value is not replaced") << "edit" << n << Rule::WholeNumber << "series" << "7" << "7" << "8" << "8";
        // A low value is raised on both sides: the stored 12 is shown as 30, and the typed 5 is
        // saved as 30.
        QTest::newRow("floor raises a low value both ways") << "edit" << "CAMERA_qualidade" << Rule::WholeNumber << "quality" << "12" << "30" << "5" << "30";
        QTest::newRow("floor keeps a higher value") << "edit" << "CAMERA_qualidade" << Rule::WholeNumber << "quality" << "45" << "45" << "80" << "80";
        QTest::newRow("floor in a spin box") << "spin" << "pix_TimeOut" << Rule::WholeNumber << "timeout" << "0" << "3600" << "120" << "120";
        QTest::newRow("not a number saves the fallback") << "edit" << "REZA_DFE_Intervalo" << Rule::WholeNumber << "dfe" << "15" << "15" << "1x" << "60";
        QTest::newRow("empty saves the fallback") << "edit" << "REZA_DFE_Intervalo" << Rule::WholeNumber << "dfe" << "<null>" << "60" << "" << "60";
        QTest::newRow("position of an empty field") << "combo" << "alerta_aniver" << Rule::Position << "model" << "<null>" << "1:um" << "3:três" << "3";
        QTest::newRow("key type empty is no choice") << "combo" << "Pix_TipoChave" << Rule::Position << "keytype" << "<null>" << "-1:" << "-1:" << "-1";
        QTest::newRow("key type stored") << "combo" << "Pix_TipoChave" << Rule::Position << "keytype" << "2" << "2:dois" << "0:zero" << "0";
        QTest::newRow("load only is never saved") << "edit" << "idpdv1" << Rule::Text << "loadonly" << "CAIXA" << "CAIXA" << "OUTRO" << "<unchanged>";
        QTest::newRow("save only is never loaded") << "edit" << "idpdv1" << Rule::Text << "saveonly" << "CAIXA" << "<kept>" << "OUTRO" << "OUTRO";
        // Number shows a value plainly, without padding, but reads like money, so thousands points
        // are accepted: "1.234,5" is saved as 1234,5.
        QTest::newRow("number shows plain text") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Number << "" << "2,5" << "2,5" << "1.234,5" << "1234,5";
        QTest::newRow("number kept as read") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Number << "" << "2,5" << "2,5" << "2,1234567" << "2,1234567";
        // Rounded when saved, not cut: 2,1234567 becomes 2,12346. In the next row 0,0000049 is
        // below half of the fifth decimal and becomes 0. Without the option all seven decimals are
        // kept.
        QTest::newRow("number rounded to five decimals") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Number << "fivedecimals" << "2,5" << "2,5" << "2,1234567" << "2,12346";
        QTest::newRow("money rounded to five decimals") << "edit" << "Pix_PSPMatera_MediatorFee" << Rule::Money << "fivedecimals" << "12" << "         12,00" << "0,0000049" << "0";
        QTest::newRow("radio position -1 opens on the first item") << "radios" << "TA_formaoperacao" << Rule::Position << "firstwhennone" << "-1" << "radios:0" << "radios:2" << "2";
        QTest::newRow("list without a choice saves the first item") << "combo" << "TA_formaoperacao" << Rule::Position << "firstwhennone" << "-1" << "0:zero" << "-1:" << "0";
        // Differs from the row above though both show an empty list: a stored 9 has no item to
        // show, so saving with nothing chosen must write 9 back and not let the floor turn it into
        // 0.
        QTest::newRow("position beyond the items shows none, saved back as stored") << "combo" << "TA_formaoperacao" << Rule::Position << "firstwhennone" << "9" << "-1:" << "-1:" << "9";
    }

    void optionsLoadAndSave()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(Rule, rule);
        QFETCH(QString, options);
        QFETCH(QString, storedText);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);

        store(field, storedText);
        Form form;
        // A spin box holds values to its range, and the form's upper limit of 1000 would turn the
        // expected 3600 into 1000. The range is widened before anything is set.
        form.spin->setRange(0, 999999);
        form.setState(control, "junk");
        // Taken before the load so that a save-only binding, marked "<kept>", can be shown to have
        // left the control alone.
        const QString before = form.state(control);
        const QByteArray c = control.toLatin1(), f = field.toLatin1();
        Binder binder(form.widget, *pathStore_, {{c.constData(), f.constData(), rule, optionsNamed(options)}});
        binder.load();
        QCOMPARE(form.state(control), shown == "<kept>" ? before : shown);
        form.setState(control, typed);
        saveInOrder({{{&binder}}});
        QCOMPARE(stored(field), saved == "<unchanged>" ? storedText : saved);
    }

    // Whole numbers stay within the binding's range, or the integer field's.
    void outOfRangeStopsTheSave_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("typed");
        QTest::newRow("declared range") << "range" << "1000";
        // Eleven digits still fit a 64-bit number, so with no range declared it is the field's own
        // range that stops this one.
        QTest::newRow("integer field") << "" << "99999999999";
        // Too many digits for any whole number: out of range, not replaced by the fallback.
        QTest::newRow("beyond any whole number") << "" << "123456789012345678901234567890";
        QTest::newRow("beyond any whole number, with a fallback") << "dfe" << "123456789012345678901234567890";
    }

    void outOfRangeStopsTheSave()
    {
        QFETCH(QString, options);
        QFETCH(QString, typed);
        store("CAMERA_qualidade", "50");
        Form form;
        form.edit->setText(typed);
        Binder binder(form.widget, *pathStore_, {{"edit", "CAMERA_qualidade", Rule::WholeNumber, optionsNamed(options)}});
        try {
            saveInOrder({{{&binder}}});
            QFAIL("a number out of range was saved");
        } catch (const Error& e) {
            // The wording tells a range error from the message for a text that is no number, so a
            // value refused for the wrong reason fails the test.
            QVERIFY2(e.text().contains("fora do intervalo"), qPrintable(e.text()));
        }
        QCOMPARE(stored("CAMERA_qualidade"), QString("50"));
    }

    // A box that only counts while its check box is checked: unchecked, the
    // field is saved as 0 whatever the box holds, even a text that is no
    // number; checked, the box is read and a bad text stops the save, named
    // by the box's accessible name when it has no label.
    void zeroUnlessChecked_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // "<refused>": the save stops
        QTest::newRow("unchecked, a number") << false << "12,5" << "0";
        QTest::newRow("unchecked, no number") << false << "abc" << "0";
        QTest::newRow("checked, a number") << true << "12,5" << "12,5";
        QTest::newRow("checked, empty") << true << "" << "0";
        QTest::newRow("checked, no number") << true << "abc" << "<refused>";
    }

    void zeroUnlessChecked()
    {
        QFETCH(bool, checked);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The 9 differs from every result expected below, so both a written 0 and a value left
        // alone after a refusal can be recognised.
        store("Pix_PSPMatera_MediatorFee", "9");
        Form form;
        form.check->setChecked(checked);
        form.edit->setText(typed);
        form.edit->setAccessibleName("Margem padrão");
        Binder binder(form.widget, *pathStore_,
                      {{"edit", "Pix_PSPMatera_MediatorFee", Rule::Decimal, {.zeroUnlessChecked = "check"}}});
        QCOMPARE(binder.problems(), QStringList());
        if (saved == "<refused>") {
            try {
                saveInOrder({{{&binder}}});
                QFAIL("a bad value was saved");
            } catch (const Error& e) {
                QVERIFY2(e.text().startsWith("Margem padrão: '" + typed + "'"), qPrintable(e.text()));
            }
            QCOMPARE(stored("Pix_PSPMatera_MediatorFee"), QString("9"));
            return;
        }
        saveInOrder({{{&binder}}});
        QCOMPARE(stored("Pix_PSPMatera_MediatorFee"), saved);
        // The condition is a control of the form like any other.
        Binder misspelt(form.widget, *pathStore_,
                        {{"edit", "Pix_PSPMatera_MediatorFee", Rule::Decimal, {.zeroUnlessChecked = "chek"}}});
        // A misspelt condition is reported in the same form as a missing bound control, and before
        // any load or save has run.
        QCOMPARE(misspelt.problems(), QStringList{"control chek"});
    }

    // A new record's defaults load through the same table, from a record of their own.
    void loadsFromAnotherRecord()
    {
        store("idpdv1", "GRAVADO");
        store("TA_formaoperacao", "0");
        // The record is built from the dataset's own table and so has the same field names, which
        // lets one binding table serve both. It has values of its own and nothing is written to
        // `path`.
        db::MemoryRecord defaults(path().table());
        defaults.setValue("idpdv1", "PADRAO");
        defaults.setValue("TA_formaoperacao", 2);
        Form form;
        Binder binder(form.widget, *pathStore_,
                      {{"edit", "idpdv1", Rule::Text}, {"combo", "TA_formaoperacao", Rule::Position}});
        binder.load(defaults);
        QCOMPARE(form.state("edit"), QString("PADRAO"));
        QCOMPARE(form.state("combo"), QString("2:dois"));
        // Loading without an argument goes back to the dataset: the record passed before is used
        // for that one load and not kept as the source.
        binder.load();
        QCOMPARE(form.state("edit"), QString("GRAVADO"));
        QCOMPARE(form.state("combo"), QString("0:zero"));
    }

    // A list or radio group that must have a choice stops the save without
    // one, naming the box; with a choice it saves the position as usual.
    void mustChooseStopsTheSaveWithoutAChoice_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("position"); // -1: nothing chosen
        QTest::newRow("list, nothing chosen") << "combo" << -1;
        QTest::newRow("list, first item") << "combo" << 0;
        QTest::newRow("radio group, nothing chosen") << "radios" << -1;
        QTest::newRow("radio group, last button") << "radios" << 2;
    }

    void mustChooseStopsTheSaveWithoutAChoice()
    {
        QFETCH(QString, control);
        QFETCH(int, position);
        // The stored 1 is a position no row chooses, so a successful save must change it and a
        // refused one must leave it.
        store("TA_formaoperacao", "1");
        Form form;
        auto* label = new QLabel("Forma de operação", &form.widget);
        label->setBuddy(form.widget.findChild<QWidget*>(control));
        // For the radio group -1 gives "radios:-1", which matches no button and clears them all,
        // the same as "radios:" would.
        form.setState(control, control == "combo" ? QString("%1:").arg(position) : QString("radios:%1").arg(position));
        const QByteArray c = control.toLatin1();
        Binder binder(form.widget, *pathStore_, {{c.constData(), "TA_formaoperacao", Rule::Position, {.mustChoose = true}}});
        if (position >= 0) {
            saveInOrder({{{&binder}}});
            QCOMPARE(stored("TA_formaoperacao"), QString::number(position));
            return;
        }
        try {
            saveInOrder({{{&binder}}});
            QFAIL("saved");
        } catch (const Error& e) {
            QCOMPARE(e.text(), QString("Forma de operação: nenhum item foi escolhido"));
        }
        QCOMPARE(stored("TA_formaoperacao"), QString("1"));
    }

    // A secret is masked and its text never appears in a message.
    void secretIsMaskedAndNeverShown()
    {
        Form form;
        form.edit->setText("s3nh@x");
        // A numeric rule is used so that the text cannot be converted. The error for such a value
        // normally quotes what was typed, and that quote is what must be left out for a secret.
        Binder binder(form.widget, *pathStore_, {{"edit", "CAMERA_qualidade", Rule::WholeNumber, {.secret = true}}});
        binder.prepare();
        QCOMPARE(form.edit->echoMode(), QLineEdit::Password);
        try {
            saveInOrder({{{&binder}}});
            QFAIL("saved");
        } catch (const Error& e) {
            QVERIFY2(!e.text().contains("s3nh@x"), qPrintable(e.text()));
        }
    }

    // What prepare() does with a control: the typing limit bounded by the
    // field's width, capitals, retyping money on leaving, a spin box's range.
    void prepareAppliesTheTable()
    {
        Form form;
        form.widget.show();
        // Typing and leaving a box depend on real keyboard focus, which a window has only once it
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(&form.widget));
        auto* money = new QLineEdit(&form.widget);
        money->setObjectName("money");
        money->show();
        // The table allows 30 characters but the field holds 15, and the smaller limit wins: of
        // the 18 typed, "CAIXA DO BALCAO" is what fits.
        Binder binder(form.widget, *pathStore_,
                      {{"edit", "idpdv1", Rule::Text, {.upperCase = true, .maxLength = 30}},
                       {"money", "Pix_PSPMatera_MediatorFee", Rule::Number, {.retypeMoney = true}},
                       {"spin", "pix_TimeOut", Rule::WholeNumber, {.range = Range{0, 999999}}}});
        binder.prepare();
        form.edit->setFocus();
        QTest::keyClicks(form.edit, "caixa do balcao 01");
        QCOMPARE(form.edit->text(), QString("CAIXA DO BALCAO")); // idpdv1 holds 15
        money->setFocus();
        QTest::keyClicks(money, "125");
        // Moving the focus away is what triggers the retyping: 125 becomes "125,00", padded on the
        // left to 14 characters.
        form.edit->setFocus();
        QCOMPARE(money->text(), QString("        125,00"));
        QCOMPARE(form.spin->maximum(), 999999);
    }

    // Pasted text with a lone surrogate would be stored broken, and a NUL
    // is refused by PostgreSQL and cuts the text on SQLite: refused before
    // any write, naming the box.
    void invalidCharacterIsRefused_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::newRow("lone surrogate") << QChar(0xD800);
        QTest::newRow("NUL") << QChar(0);
    }

    void invalidCharacterIsRefused()
    {
        QFETCH(QChar, character);
        store("idpdv1", "ANTES");
        Form form;
        // The character stands in the middle of the text. A QString keeps its length separately,
        // so a NUL does not end it here and the "1" after it is still part of the value.
        form.edit->setText(QString("CAIXA") + character + "1");
        Binder binder(form.widget, *pathStore_, {{"edit", "idpdv1", Rule::Text}});
        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&binder}}}));
        QCOMPARE(stored("idpdv1"), QString("ANTES"));
    }

    // A refused post leaves the dataset out of edit mode, so the values that
    // were never stored are neither shown nor posted by the next writer.
    void refusedPostCancelsTheEdit()
    {
        store("idpdv1", "ANTES");
        path().close();
        path().open();
        // Removes the row behind the dataset's back. The dataset still shows the record it has
        // read, so the save starts normally and fails only when the post finds no row to update.
        // The row is not put back here.
        dm_->dbdados.run("delete from path");
        Form form;
        form.edit->setText("NUNCA");
        Binder binder(form.widget, *pathStore_, {{"edit", "idpdv1", Rule::Text}});
        QVERIFY_THROWS_EXCEPTION(Error, saveInOrder({{{&binder}}}));
        QCOMPARE(path().state(), db::TableDataset::State::Browse);
        // Read before reopening, so it shows that the dataset itself went back to the old value.
        // The reopening that follows shows that the failed post did not put the row back either.
        QCOMPARE(path().fieldText("idpdv1"), QString("ANTES"));
        path().close();
        path().open();
        QVERIFY(path().isEmpty());
    }

    void problemsNameMissingControlsAndFields()
    {
        Form form;
        // The first binding is right and must not be reported. The last names a lookup field,
        // which exists but cannot be written; it counts as a problem unless the binding is
        // load-only, as the next case shows. Problems come in table order, with the table's name
        // before a field.
        Binder binder(form.widget, *pathStore_,
                      {{"edit", "idpdv1", Rule::Text},
                       {"nocontrol", "idpdv2", Rule::Text},
                       {"check", "nofield", Rule::BoolByText},
                       {"combo", "desc_impressora_ta", Rule::Text}});
        QCOMPARE(binder.problems(),
                 QStringList({"control nocontrol", "field path.nofield", "field path.desc_impressora_ta"}));
    }

    // A lookup field is shown by a load-only binding, and never written.
    void loadOnlyLookupShowsItsSource()
    {
        dm_->dbdados.run("insert into iescpos (descricao) values (?)", {"EPSON TM-T20"});
        // The database assigns the code, so it is read back and then stored in the field through
        // which the lookup finds its description.
        QSqlQuery code = dm_->dbdados.run("select max(codigo) from iescpos");
        QVERIFY(code.next());
        store("TA_Impressora_modelo", code.value(0).toString());
        dm_->tblgaveta.close();
        Form form;
        Binder binder(form.widget, *pathStore_,
                      {{"edit", "desc_impressora_ta", Rule::Text, {.direction = Direction::LoadOnly}}});
        QCOMPARE(binder.problems(), QStringList());
        binder.load();
        QCOMPARE(form.edit->text(), QString("EPSON TM-T20"));
        // The box is changed to prove that saving passes over the binding: no error is raised and
        // the lookup still gives its source's text.
        form.edit->setText("OUTRO");
        saveInOrder({{{&binder}}});
        QCOMPARE(stored("desc_impressora_ta"), QString("EPSON TM-T20"));
        dm_->dbdados.run("delete from iescpos");
    }

    void buttonGroupIsARadioGroup()
    {
        store("TA_formaoperacao", "1");
        QWidget form;
        auto* group = new QButtonGroup(&form);
        group->setObjectName("grupo");
        // The buttons are added without ids, and Qt then gives them negative ones. The position
        // therefore has to come from the order of buttons(), and the check below compares with the
        // id of the button at place 1, not with the number 1.
        for (int i = 0; i < 3; ++i)
            group->addButton(new QRadioButton(&form));
        Binder binder(form, *pathStore_, {{"grupo", "TA_formaoperacao", Rule::Position}});
        QVERIFY(binder.problems().isEmpty());
        binder.load();
        QCOMPARE(group->checkedId(), group->id(group->buttons().at(1)));
        group->buttons().at(2)->setChecked(true);
        saveInOrder({{{&binder}}});
        QCOMPARE(stored("TA_formaoperacao"), QString("2"));
    }

    void linesOfAMultiLineText_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("lines");
        QTest::newRow("empty") << "" << "";
        // Every line ends in a carriage return and line feed, the last one included, while an
        // empty text has no line at all. A text that already ends in a break gains no further
        // line: "a\n" and "a" give the same result.
        QTest::newRow("one line") << "a" << "a\r\n";
        QTest::newRow("two lines") << "a\nb" << "a\r\nb\r\n";
        QTest::newRow("blank line kept") << "a\n\nb" << "a\r\n\r\nb\r\n";
        QTest::newRow("last break not doubled") << "a\n" << "a\r\n";
    }

    void linesOfAMultiLineText()
    {
        QFETCH(QString, plain);
        QFETCH(QString, lines);
        QCOMPARE(linesText(plain), lines);
        // A file's text shown and saved again comes back unchanged.
        QCOMPARE(linesText(plainFromLines(lines)), lines);
    }

    void chosenEntryOfAList_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        // The text shown decides. The selection is taken when it is the selected item's own text;
        // otherwise the entries are searched, ignoring case, and the last equal one is chosen. A
        // selected item with Vale typed over it therefore gives -1.
        QTest::newRow("selection shown") << 0 << "Dinheiro" << 0;
        QTest::newRow("typed equal to another") << 0 << "Cartão" << 3;
        QTest::newRow("typed ignoring case, last wins") << -1 << "Cheque" << 2;
        QTest::newRow("typed, no entry") << 0 << "Vale" << -1;
        QTest::newRow("nothing") << -1 << "" << -1;
    }

    void chosenEntryOfAList()
    {
        QFETCH(int, selected);
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        Form form;
        form.editableCombo->setCurrentIndex(selected);
        form.editableCombo->setEditText(typed);
        QCOMPARE(chosenEntry(*form.editableCombo), chosen);
    }

    // A longer text put there by the program is shown whole; typing never
    // makes a box longer than its limit, even after such a text.
    void showTextKeepsTheTypingLimit()
    {
        QLineEdit edit;
        edit.setMaxLength(5);
        // QLineEdit cuts a text set from the program to its maximum length, so setting it directly
        // would leave "12345" here. showText must let the longer text in and still keep 5 as the
        // limit for typing.
        showText(edit, "1234567890");
        QCOMPARE(edit.text(), QString("1234567890"));
        edit.end(false);
        QTest::keyClicks(&edit, "x");
        QCOMPARE(edit.text(), QString("1234567890"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("123456789"));
        // A shorter text brings the ordinary limit back: after "12" three more characters fit, and
        // the rest of those typed are refused.
        showText(edit, "12");
        edit.end(false);
        QTest::keyClicks(&edit, "3456789");
        QCOMPARE(edit.text(), QString("12345"));
    }

    // A character refused by the limit is not refused without a word: the
    // box says beside it how many characters its column holds.
    void aFullBoxSaysItsLimit()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        edit->setMaxLength(5);
        showText(*edit, "");
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "12345");
        // Filling the box exactly to its limit must not bring up the message; the sixth character,
        // the first one refused, does.
        QTRY_VERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());
        QTest::keyClicks(edit, "6");
        QCOMPARE(edit->text(), QString("12345"));
        QTRY_COMPARE(QToolTip::text(), QString("Este campo aceita no máximo 5 caracteres."));
        // Tooltips belong to the whole application, so this one is taken down before another case
        // can meet it.
        QToolTip::hideText();
    }

    // Past its limit, a box loaded with a longer text only gets shorter: no
    // change may put new characters into it while it stays too long.
    void aLongerTextOnlyShrinks_data()
    {
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<QString>("typed"); // "<del>" presses Delete; else inserted as typed or pasted
        QTest::addColumn<QString>("result");
        // The limit is 6 and the box holds 10. Replacing one character by one leaves it at 10,
        // still too long, so the change is refused.
        QTest::newRow("a character typed over one") << 2 << 1 << "x" << "1234567890";
        QTest::newRow("another text of that length pasted over all") << 0 << 10 << "abcdefghij" << "1234567890";
        // Becoming shorter is not enough: 10 less 3 plus 2 is 9, still over 6, and the change
        // brings in new characters.
        QTest::newRow("two typed over three") << 0 << 3 << "ab" << "1234567890";
        // Here 10 less 7 plus 3 is 6, which is within the limit, so the new text is accepted.
        QTest::newRow("three typed over seven, back within the limit") << 0 << 7 << "abc" << "abc890";
        // Deleting brings in nothing new and is allowed even though the 7 characters left are
        // still over the limit.
        QTest::newRow("a range deleted") << 3 << 3 << "<del>" << "1237890";
        QTest::newRow("the end deleted") << 8 << 2 << "<del>" << "12345678";
    }

    void aLongerTextOnlyShrinks()
    {
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QLineEdit edit;
        edit.setMaxLength(6);
        showText(edit, "1234567890");
        edit.setSelection(selectFrom, selectLength);
        if (typed == u"<del>")
            QTest::keyClick(&edit, Qt::Key_Delete);
        else
            edit.insert(typed);
        QCOMPARE(edit.text(), result);
        // Whatever it holds now, typing never takes it past the longer of its limit and that.
        const int most = std::max(6, int(result.size()));
        // Each result above is already at or over the limit of 6, so none of the typed letters may
        // get in: "abc890" stays at 6 and "1237890" at 7.
        edit.end(false);
        QTest::keyClicks(&edit, "zzzzzzzzzzzz");
        QCOMPARE(edit.text().size(), most);
    }

    void wholeNumberReadsZeroInFront_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("valid");
        // The text is read as if a zero stood in front of it. An empty text thus reads as 0, while
        // "-1" becomes "0-1", which is no number and is refused. Blanks around the digits are
        // dropped.
        QTest::newRow("empty") << "" << qint64(0) << true;
        QTest::newRow("digits") << "0042" << qint64(42) << true;
        QTest::newRow("blanks around") << " 7 " << qint64(7) << true;
        QTest::newRow("sign cannot follow the zero") << "-1" << qint64(0) << false;
        QTest::newRow("letters") << "1a" << qint64(0) << false;
    }

    void wholeNumberReadsZeroInFront()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QFETCH(bool, valid);
        // Rows that are not valid must raise an Error, and the number column plays no part in
        // them.
        if (valid)
            QCOMPARE(wholeNumber(text), number);
        else
            QVERIFY_THROWS_EXCEPTION(Error, wholeNumber(text));
    }
};

#include "support/testmain.h"
// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included after it or the slots would not link.
QTEST_MAIN(TstBinder)
#include "tst_binder.moc"
