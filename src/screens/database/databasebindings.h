#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The database location screen as tables.
namespace zop::screens::database {

// The server port a terminal without one is offered.
inline constexpr char defaultServerPort[] = "5432";

// `path` as the screen shows it; the server box is also saved into hostserver.
extern const Bindings location;
extern const QStringList focusOrder;

} // namespace zop::screens::database
