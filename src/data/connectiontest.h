#pragma once

#include "connectionproblem.h"
#include "database.h"

#include <QString>

namespace zop::db {

// A server port as `path` holds it: a whole number from 1 to 65535.
// Throws ConnectionError (PortMissing, PortInvalid) otherwise.
int serverPort(const QString& text);

// Whether the database holds any of the system's tables (else it belongs
// to another program).
bool isShopDatabase(Database& database);
// How many operators the shop has (0 when it has no operator table).
int operatorCount(Database& database);

// What "Testar conexão" found: either the server and the shop, or why not.
struct ConnectionReport {
    bool ok = false;
    ConnectionProblem problem = ConnectionProblem::Other;
    QString text; // the whole answer, in the operator's words
};

// Connects to a location that nothing has stored yet, on a connection of
// its own that is closed again; changes nothing. Safe on any thread (a
// worker's: the connection is made and removed there), and bounded by the
// server connection's time-out.
ConnectionReport testServer(const ServerLocation& where);
// The same for a data folder; a folder without a database is not made one.
ConnectionReport testFolder(const QString& folder);

} // namespace zop::db
