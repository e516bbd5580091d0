#pragma once

#include "nfesettings.h"

namespace zop::screens::fiscal {

// The NF-e settings screen as tables (nfebindings.cpp).
extern const SettingsTables nfeTables;
// The NFC-e settings screen as tables (nfcebindings.cpp).
extern const SettingsTables nfceTables;

} // namespace zop::screens::fiscal
