#pragma once

#include "schema.h"

#include <functional>
#include <vector>

namespace zop::db {

class Database;

// A change that a later release makes to a database already in use, beyond
// the tables and columns of the declared layouts. Connecting never changes a
// database: the admin command's "atualizar" (upgradeSchema) adds what the
// layouts lack, then runs the steps not yet run, in version order, once each.
struct UpgradeStep {
    int version;
    Scope scope;
    std::function<void(Database&)> apply;
};

const std::vector<UpgradeStep>& upgradeSteps();

} // namespace zop::db
