#pragma once

#include "binding.h"
#include "savehistory.h"

#include <functional>
#include <vector>

namespace zop::db {
class Database;
}

namespace zop::screens {

class Store;

// One step of a save: the values of its binders, each store written once,
// optionally inside one transaction of a database; then its own action.
struct SaveStep {
    std::vector<const Binder*> binders;
    db::Database* transaction = nullptr;
    std::function<void()> action = {};
};

// Converts and checks the values of every step before the first write, so
// bad input writes nothing; then runs the steps in order. A step that fails
// rolls back its transaction and stops the save there. When the operator
// keeps what another terminal stored, the stores forget what they read,
// `showStored` shows it again, and the save stops as cancelled. A step in a
// transaction holds its records and checks them again, so another
// terminal's save committed meanwhile is asked about, never written over.
// A server connection that the server ended is opened again first.
void saveInOrder(const std::vector<SaveStep>& steps, const std::function<void()>& showStored = {});

// Values already converted, grouped by the store they go to (StoreWrites);
// the binders, when there are any, name the fields in the history.
struct PreparedStep {
    StoreWrites writes;
    db::Database* transaction = nullptr;
    std::function<void()> action = {};
    std::vector<const Binder*> binders = {};
};
// The writing half of saveInOrder, for values that come from elsewhere than
// a screen's controls (an imported file): the same checks of missing
// columns and of another terminal's change, the same transactions.
void writeInOrder(const std::vector<PreparedStep>& steps, const std::function<void()>& showStored = {});

} // namespace zop::screens
