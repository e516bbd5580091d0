#pragma once

// A round trip through a screen's own binding tables: every control that a
// save writes gets a value unlike the one it shows, the screen saves, and
// the columns that changed are compared with a list the test keeps itself.

#include "data/database.h"
#include "screens/framework/screen.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace zop::test {

// Every column of every record of the tables, as "table.column" (lower
// case) with the record's number when there are several.
QVariantMap snapshot(db::Database& database, const QStringList& tables);

// Puts into every control bound for saving a value different from the one
// it shows: a text or number of its own, the other state of a check box,
// another entry of a list. Controls listed in `skip` are left alone.
void fillEveryBoundControl(const screens::Screen& screen, const QStringList& skip = {});

// "table.column" of what differs between two snapshots.
QStringList changedColumns(const QVariantMap& before, const QVariantMap& after);

} // namespace zop::test
