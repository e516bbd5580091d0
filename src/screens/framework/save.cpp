#include "save.h"

#include "common/errors.h"
#include "common/uiservices.h"
#include "data/database.h"
#include "savehistory.h"
#include "store.h"

#include <algorithm>

namespace zop::screens {

namespace {

// The values of a step grouped by store, in the order the stores first appear.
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

// False, with every transaction rolled back and nothing written, when
// another terminal's save was committed between the check and this step.
bool runStep(const PreparedStep& step)
{
    try {
        return writeWithHistory(step.binders, step.writes, step.transaction, step.action);
    } catch (...) {
        // The step's own transaction rolled back: what its stores read or
        // posted is not to be trusted.
        if (step.transaction)
            for (const auto& w : step.writes)
                w.first->forget();
        throw;
    }
}

// A database that lacks a column about to be written: said before anything is.
void requirePresent(const std::vector<StoreWrites>& collected)
{
    QStringList missing;
    for (const StoreWrites& writes : collected)
        for (const auto& [store, values] : writes) {
            QStringList fields;
            for (const PendingValue& v : values)
                fields << v.field;
            for (const QString& m : store->missing(fields))
                if (!missing.contains(m))
                    missing << m;
        }
    if (!missing.isEmpty())
        throw Error(db::missingMessage(missing));
}

// What another terminal changed since the screen showed it: the operator
// chooses to write over it, or to see what is stored (nothing written).
void confirmOverwrite(const std::vector<StoreWrites>& collected, const std::function<void()>& showStored)
{
    QStringList changed;
    for (const StoreWrites& writes : collected)
        for (const auto& [store, values] : writes) {
            QStringList fields;
            for (const PendingValue& v : values)
                fields << v.field;
            changed << store->changedSinceLoad(fields);
        }
    if (changed.isEmpty())
        return;
    changed.removeDuplicates();
    if (ask(QStringLiteral("Outro terminal alterou estes dados depois que a tela foi aberta: %1. "
                           "Gravar por cima ? (Cancelar mostra o que está gravado)")
                .arg(changed.join(QStringLiteral(", ")))))
        return;
    // What the stores hold is not what is stored: they read it again.
    for (const StoreWrites& writes : collected)
        for (const auto& w : writes)
            w.first->forget();
    if (showStored)
        showStored();
    throw Cancelled();
}

} // namespace

void saveInOrder(const std::vector<SaveStep>& steps, const std::function<void()>& showStored)
{
    std::vector<PreparedStep> prepared;
    prepared.reserve(steps.size());
    for (const SaveStep& step : steps)
        prepared.push_back({collectStep(step), step.transaction, step.action, step.binders});
    writeInOrder(prepared, showStored);
}

void writeInOrder(const std::vector<PreparedStep>& steps, const std::function<void()>& showStored)
{
    std::vector<StoreWrites> collected;
    collected.reserve(steps.size());
    for (const PreparedStep& step : steps)
        collected.push_back(step.writes);
    // A server that ended this terminal's session since the screen loaded
    // (a restart) is connected again before anything is read or written.
    std::vector<db::Database*> databases;
    for (const StoreWrites& writes : collected)
        for (const auto& w : writes)
            if (db::Database* db = w.first->database(); db && std::find(databases.begin(), databases.end(), db) == databases.end())
                databases.push_back(db);
    for (db::Database* db : databases)
        db->reconnectIfLost();
    requirePresent(collected);
    confirmOverwrite(collected, showStored);
    for (const PreparedStep& step : steps)
        // Another terminal saved between the check and this step: asked again.
        while (!runStep(step))
            confirmOverwrite({step.writes}, showStored);
}

} // namespace zop::screens
