#pragma once

#include <functional>

class QAbstractButton;

namespace zop {

// Runs an operator's action; any failure inside it is shown with its own
// text in the error window and the action stops there. False on failure,
// and when the operator cancelled it (zop::Cancelled, which shows nothing).
bool guarded(const std::function<void()>& action);

// Connects a button's click to an action run through guarded().
void onClick(QAbstractButton* button, std::function<void()> action);

} // namespace zop
