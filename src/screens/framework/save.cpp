#include "save.h"

#include "data/database.h"
#include "store.h"

namespace zop::screens {

namespace {

// The values of a step grouped by store, in the order the stores first appear.
using StoreWrites = std::vector<std::pair<Store*, std::vector<PendingValue>>>;

StoreWrites collectStep(const SaveStep& step)
{
    StoreWrites writes;
    for (const Binder* b : step.binders) {
        auto values = b->collect();
        auto it = std::find_if(writes.begin(), writes.end(), [b](const auto& w) { return w.first == &b->store(); });
        if (it == writes.end())
            writes.emplace_back(&b->store(), std::move(values));
        else
            it->second.insert(it->second.end(), values.begin(), values.end());
    }
    return writes;
}

void runStep(const SaveStep& step, const StoreWrites& writes)
{
    auto write = [&] {
        for (const auto& [store, values] : writes)
            store->write(values);
        if (step.action)
            step.action();
    };
    if (!step.transaction) {
        write();
        return;
    }
    step.transaction->startTransaction();
    try {
        write();
        step.transaction->commitForced();
    } catch (...) {
        try {
            step.transaction->rollback();
        } catch (...) {
            // the refusal that got us here is the one worth showing
        }
        for (const auto& w : writes)
            w.first->forget();
        throw;
    }
}

} // namespace

void saveInOrder(const std::vector<SaveStep>& steps)
{
    std::vector<StoreWrites> collected;
    collected.reserve(steps.size());
    for (const SaveStep& step : steps)
        collected.push_back(collectStep(step));
    for (std::size_t i = 0; i < steps.size(); ++i)
        runStep(steps[i], collected[i]);
}

} // namespace zop::screens
