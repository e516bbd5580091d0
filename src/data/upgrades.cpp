#include "upgrades.h"

namespace zop::db {

const std::vector<UpgradeStep>& upgradeSteps()
{
    // Version 1 is the first layout: nothing to change yet.
    static const std::vector<UpgradeStep> steps{};
    return steps;
}

} // namespace zop::db
