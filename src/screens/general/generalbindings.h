#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The general settings screen as tables: what each control shows and
// stores, which controls carry key behaviours, and the focus order.
namespace zop::screens::general {

// In the order the screen loads them; `path` unless said otherwise.
extern const Bindings camera;
extern const Bindings weighingMask;       // `sistema`
extern const Bindings checkoutScale;
extern const Bindings purchaseOption;     // `confignf`
extern const Bindings productOptions;
extern const Bindings lpgPercentages;     // `confignf`
extern const Bindings integration;

// The LPG boxes: focus colour, navigation keys (Esc leaves), F2 toggles the
// preview option; the only controls with keys of their own.
extern const QStringList lpgBoxes;
// Boxes that take digits only.
extern const QStringList digitBoxes;

extern const QStringList focusOrder;

} // namespace zop::screens::general
