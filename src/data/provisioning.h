#pragma once

#include <QString>

namespace zop::db {

class Database;
struct ServerLocation;

// The payment methods a new shop starts with, one for each event that the
// terminal screen's lists offer.
inline constexpr const char* firstCashMethod = "DINHEIRO";   // event 0: change is given in it
inline constexpr const char* firstExchangeMethod = "TROCA";  // event 6: goods taken back

// Operator codes and passwords are this long at most (the login compares
// what is typed with what is stored, so nothing may be cut).
int operatorCodeWidth();

// Sets up a new shop's system database, whichever program or screen makes
// it: the tables, the single records of `sistema` and `confignf`, and the
// first payment methods (each only where the table has none).
void provisionNewShop(Database& database);

// Adds an operator who holds the access right that guards the settings
// areas. Returns the operator's code number. An existing operator with that
// short code is refused, so running it twice does not make two administrators.
int createFirstOperator(Database& database, const QString& shortCode, const QString& name,
                        const QString& password, int accessRight = 6);

// Makes the shop's database on the server when it is missing, logged in as
// the location's user on the server's maintenance database; true when it
// was made here. A user without the right to create databases is told so
// in a sentence (zop::Error) before anything is tried; so is a name that
// is not a plain database name.
bool createServerDatabase(const ServerLocation& where);
// Removes a database that createServerDatabase made, when what should
// follow failed (nothing of the shop's is in it yet).
void dropServerDatabase(const ServerLocation& where);

} // namespace zop::db
