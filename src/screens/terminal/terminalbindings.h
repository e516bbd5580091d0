#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The terminal and TEF screens as tables: what each control shows and
// stores, which controls carry key behaviours, and the focus order.
namespace zop::screens::terminal {

// `path`, in the order the terminal screen loads it.
extern const Bindings identifiersAndSwitches;
extern const Bindings tefFolder;
// Filled from `formas` before they are bound.
extern const Bindings paymentLists;
// `confignf`, shared by every terminal of the shop.
extern const Bindings shopSwitch;

// The term texts kept as files in the documents folder; each box has a
// line that says why its file was not read, and a button to type a new text
// in its place.
struct TermText {
    const char* control;
    const char* fileName;
    const char* note;
    const char* retype;
};
extern const std::vector<TermText> termTexts;

// `formas`.`evento` of the methods each payment list offers.
struct PaymentList {
    const char* control;
    const char* evento;
};
extern const std::vector<PaymentList> paymentEvents;

extern const QStringList terminalFocusOrder;

// The TEF screen binds no keys; only the PIN pad port is typed in capitals.
extern const Bindings tefSettings;
extern const QStringList tefFocusOrder;

} // namespace zop::screens::terminal
