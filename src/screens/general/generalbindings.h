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

extern const QStringList focusOrder;

} // namespace zop::screens::general
