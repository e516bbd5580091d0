#include "nfesettingsscreen.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/numbers.h"
#include "data/dm.h"
#include "screens/framework/keys.h"
#include "screens/framework/controls.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace zop::screens {

namespace {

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
    KeyRules retyped;
    if (tables_.retypedOnLeave) {
        QLineEdit* box = findControl<QLineEdit>(*this, tables_.retypedOnLeave);
        retyped.onLeave.push_back([box] { retypeMoney(*box); });
    }
    attachBoundRows(&leaveButton, retyped);
    setFocusOrder(*this, tables_.focusOrder);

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

} // namespace zop::screens
