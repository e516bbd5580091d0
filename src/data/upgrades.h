#pragma once

#include "schema.h"

#include <functional>
#include <vector>

namespace zop::db {

class Database;

// A change that a later release makes to a database already in use, beyond
// the columns that the declared layouts add by themselves (those are added
// whenever a database is opened). Steps run in version order, once.
struct UpgradeStep {
    int version;
    Scope scope;
    std::function<void(Database&)> apply;
};

const std::vector<UpgradeStep>& upgradeSteps();

} // namespace zop::db
