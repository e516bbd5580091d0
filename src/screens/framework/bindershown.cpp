// What a binder's controls showed when loaded or saved, and which of them
// the operator has changed since.
#include "binding.h"

#include "common/errors.h"
#include "shownstate.h"

#include <QWidget>

namespace zop::screens {

std::optional<QVariant> Binder::valueNow(const Binding& b) const
{
    try {
        return collectOne(b);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void Binder::noteShown() const
{
    shown_.clear();
    // A page whose controls are made when first shown holds nothing yet:
    // nothing of it can have changed.
    if (!built())
        return;
    shown_.reserve(bindings_.size());
    ShownChanges& changes = ShownChanges::of(form_);
    for (const Binding& b : bindings_) {
        QObject* c = control(b);
        changes.watch(c);
        shown_.push_back({c, shownState(c), b.saves() ? valueNow(b) : std::nullopt});
    }
    changes.noted();
}

QList<QObject*> Binder::changedControls() const
{
    QList<QObject*> changed;
    if (shown_.size() != bindings_.size())
        return changed;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (!b.saves())
            continue;
        QObject* c = shown_[i].control;
        if (changed.contains(c) || shownState(c) == shown_[i].state)
            continue;
        // A box retyped to the same number ("1,5" shown as "1,50") is no change.
        const std::optional<QVariant> now = valueNow(b);
        if (!now || !shown_[i].value || *now != *shown_[i].value)
            changed << c;
    }
    return changed;
}

} // namespace zop::screens
