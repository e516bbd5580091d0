#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace zop::db {
class Database;
struct TableDef;
}

namespace zop::history {

// The table that keeps the history of changes, with the same layout in the
// terminal's own database (changes to this terminal's record, and to the
// shop's tables when the shop's database has no such table) and in the
// shop's database (added by the admin command's "atualizar").
inline constexpr const char* tableName = "zop_historico";
const db::TableDef& terminalTable();
const db::TableDef& shopTable();

// What a secret's change is recorded as: never its value.
inline const QString secretChange = QStringLiteral("alterado");

// One changed field of one save.
struct Change {
    QDateTime when;     // UTC
    QString terminal;   // the terminal's working folder
    QString host;       // the computer's name
    QString operatorCode; // the login's code, or the system's user
    QString screen;     // the window's title
    QString caption;    // the field's caption on that window
    QString table;
    QString column;
    QString before;     // the stored text; "" for nothing
    QString after;
};

// Adds the changes to the database's history table, with bound values and
// each text cut to its column. Runs inside the caller's transaction.
void append(db::Database& database, const std::vector<Change>& changes);

// The changes kept in a database, oldest first; only those from `since` on
// when it is valid. A database without the table has none.
std::vector<Change> read(db::Database& database, const QDateTime& since = {});

// Whether the database keeps a history table of its own.
bool hasTable(db::Database& database);

} // namespace zop::history
