#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The issuer and transmission screens as tables: what each control shows
// and stores with its key behaviours, and the focus order.
namespace zop::screens::fiscal {

// Transmission settings (the record of confnf.xml), in the order the
// screen loads them; "Definir Default" reloads all but the TLS protocol.
extern const Bindings transmissionLibraries;
extern const Bindings transmissionTls;
extern const Bindings transmissionTimings;

// The issuer screen, in the order it loads: `confignf`'s regime, this
// terminal's certificate access in `path`, the rest of `confignf`, and
// last the 2026 tax reform switch.
extern const Bindings issuerRegime;
extern const Bindings certificateAccess;
extern const Bindings issuerSettings;
extern const Bindings taxReform;

extern const QStringList issuerIdle; // the idle colour always
// Leaving any of these retypes the national taxes box as money.
extern const QStringList issuerRetypeTaxes;
extern const QStringList issuerFocusOrder;

} // namespace zop::screens::fiscal
