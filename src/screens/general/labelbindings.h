#pragma once

#include "screens/framework/binding.h"

#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace zop::db {
class MemoryRecord;
struct TableDef;
}

// The label layouts screen and the element editor as tables: what each
// control shows and stores, what a new record starts with, which controls
// carry key behaviours, and the focus orders.
namespace zop::screens::labels {

// Fields of a record that is not stored yet, with their starting values.
using FieldValues = std::vector<std::pair<const char*, QVariant>>;
db::MemoryRecord recordOf(const db::TableDef& table, const FieldValues& values);

// `etiquetas` on the edit page, in the order the save sets the fields.
extern const Bindings layoutSettings;
extern const FieldValues newLayout;
extern const QStringList layoutFocusOrder;

// `etiq1` in the element editor, in the order the save sets the fields;
// the field list is bound apart, since it is filled between loads.
extern const Bindings elementSettings;
extern const Bindings elementField;
extern const FieldValues newElement;
extern const QStringList elementFocusOrder;

// The settings panel each kind of element shows, by `operacao`.
extern const std::vector<const char*> kindPanels;

} // namespace zop::screens::labels
