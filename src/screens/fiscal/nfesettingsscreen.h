#pragma once

#include "nfesettings.h"
#include "screens/framework/screen.h"
#include "screens/framework/store.h"

class QAbstractButton;

namespace zop::screens {

// An NF-e or NFC-e settings screen: this terminal's printing settings in
// `path`, the numbering counter in `sistema` and the shop's defaults in
// `confignf`, all declared by the screen's tables.
class NfeSettingsScreen : public Screen {
    Q_OBJECT
protected:
    NfeSettingsScreen(QWidget* parent, const fiscal::SettingsTables& tables);
    // Attaches what the tables declare to the form's controls, once they exist.
    void attachTables(QAbstractButton& saveButton, QAbstractButton& leaveButton);
    void load() override;

private:
    void save();

    const fiscal::SettingsTables& tables_;
    DatasetStore path_;
    StatementStore sistema_;
    StatementStore confignf_;
    const Binder& terminal_;
    const Binder& counter_;
    const Binder& shopDefaults_;
};

} // namespace zop::screens
