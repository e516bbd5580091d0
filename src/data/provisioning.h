#pragma once

#include <QString>

namespace zop::db {

class Database;

// Sets up a new system database for a shop: its tables, and an operator who
// holds the access right that guards the settings areas. Returns the
// operator's code number. An existing operator with that short code is
// refused, so running it twice does not make two administrators.
int createFirstOperator(Database& database, const QString& shortCode, const QString& name,
                        const QString& password, int accessRight = 6);

} // namespace zop::db
