#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The database location screen as tables.
namespace zop::screens::database {

// `path` as the screen shows it; the server box is also saved into hostserver.
extern const Bindings location;
// Edits with the focus colour and navigation keys (Esc leaves); F3 toggles
// the local switch.
extern const QStringList keyedEdits;
extern const QStringList focusOrder;

} // namespace zop::screens::database
