#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The purchase settings screen as tables.
namespace zop::screens::purchases {

// `confignf`, in the order the screen saves it.
extern const Bindings purchaseSettings;

// Shown once the administrator's code is given, hidden until then.
extern const QStringList unlockedControls;
extern const QStringList focusOrder;

} // namespace zop::screens::purchases
