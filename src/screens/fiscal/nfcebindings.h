#pragma once

#include "nfesettings.h"

// The NFC-e settings screen as tables.
namespace zop::screens::fiscal::nfce {

extern const Bindings terminal;
extern const Bindings counter;
extern const Bindings shopDefaults;
extern const KeyLists keys;
extern const QStringList focusOrder;
extern const std::vector<PickerButton> pickers;
extern const std::vector<Hint> hints;

extern const SettingsTables tables;

} // namespace zop::screens::fiscal::nfce
