#include "nfesettingsscreen.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/numbers.h"
#include "common/pickers.h"
#include "data/dm.h"
#include "screens/framework/keys.h"
#include "screens/framework/controls.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace zop::screens {

namespace {

const QString escBothQuotes = QStringLiteral("\x1b\"'");

QLineEdit& box(QWidget& form, const char* name)
{
    return *findControl<QLineEdit>(form, name);
}

// A text that is no number is left for the save to name.
void retypeMoney(QLineEdit& edit)
{
    try {
        edit.setText(ajustavalor(edit.text()));
    } catch (const Error&) {
    }
}

} // namespace

NfeSettingsScreen::NfeSettingsScreen(QWidget* parent, const fiscal::SettingsTables& tables)
    : Screen(parent),
      tables_(tables),
      path_(dm().tblpath),
      // The counter and the defaults are the shop's one record of each: a
      // database without it gets it rather than losing what was typed.
      sistema_(dm().tblsistema, dm().qru, WhenNoRecord::Insert),
      confignf_(dm().tblconfignf, dm().qru, WhenNoRecord::Insert),
      terminal_(bind(path_, tables.terminal)),
      counter_(bind(sistema_, tables.counter)),
      shopDefaults_(bind(confignf_, tables.shopDefaults))
{
}

void NfeSettingsScreen::attachTables(QAbstractButton& saveButton, QAbstractButton& leaveButton)
{
    const fiscal::KeyLists& keys = tables_.keys;
    KeyRules highlighted;
    highlighted.highlight = true;
    highlighted.navigate = true;
    if (keys.retypedOnLeave) {
        QLineEdit* retyped = &box(*this, keys.retypedOnLeave);
        highlighted.onLeave.push_back([retyped] { retypeMoney(*retyped); });
    }
    attachKeys(*this, keys.highlighted, highlighted, &leaveButton);
    KeyRules quotes;
    quotes.swallow = escBothQuotes;
    attachKeys(*this, keys.quoteFiltered, quotes);
    KeyRules digits;
    digits.filter = CharFilter::Digits;
    attachKeys(*this, keys.digits, digits);
    KeyRules decimals;
    decimals.filter = CharFilter::DecimalComma;
    attachKeys(*this, keys.decimalComma, decimals);
    setFocusOrder(*this, tables_.focusOrder);
    attachHints(*this, tables_.hints);

    for (const fiscal::PickerButton& picker : tables_.pickers) {
        onClick(findControl<QAbstractButton>(*this, picker.button), [this, &picker] { pick(picker); });
    }
    onClick(&saveButton, [this] { save(); });
    onClick(&leaveButton, [this] { reject(); });
}

void NfeSettingsScreen::load()
{
    // Read afresh: other terminals share the counter and the defaults.
    confignf_.reopen();
    sistema_.reopen();
    path_.reopen();
    loadAll();
}

void NfeSettingsScreen::save()
{
    // Every value is checked before the first write. The counter and the
    // shop's defaults change together or not at all; this terminal's record
    // follows once they are stored.
    saveInSteps({
        {{&counter_, &shopDefaults_}, &dm().dbdadosbd},
        {{&terminal_}},
    });
    accept();
}

void NfeSettingsScreen::pick(const fiscal::PickerButton& picker)
{
    QLineEdit& edit = box(*this, picker.box);
    if (picker.kind == fiscal::PickerKind::Image) {
        showText(edit, buscaimagem(edit.text(), fiscal::imageFilter));
        return;
    }
    // Leaving the picker without a choice keeps the printer that was there.
    const QString printer = buscaimpressora();
    if (!printer.isEmpty())
        showText(edit, printer);
}

} // namespace zop::screens
