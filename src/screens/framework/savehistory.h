#pragma once

#include "pendingvalue.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <utility>
#include <vector>

namespace zop::db {
class Database;
}

namespace zop::screens {

class Binder;
class Store;

// The values of a step of a save grouped by store, in the order the stores first appear.
using StoreWrites = std::vector<std::pair<Store*, std::vector<PendingValue>>>;

// Runs the writes of one step of a save and records, in the history of
// changes, each field whose stored text they change: inside one
// transaction on every database the step writes, so that a refused or
// rolled-back save leaves no history and no change without its history.
// A change to this terminal's record, to a settings file, or to a shop
// whose database keeps no history of its own is recorded in the terminal's
// database; any other in the shop's. The terminal's database commits last.
// The step's own action follows the writes, in the same transactions. A
// step with no values (an action alone) runs as it is. False, with every
// transaction rolled back and nothing written, when a store finds, under
// its lock, that another terminal's save was committed since the check.
bool writeWithHistory(const std::vector<const Binder*>& binders, const StoreWrites& writes,
                      db::Database* transaction, const std::function<void()>& action);

} // namespace zop::screens
