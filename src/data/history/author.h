#pragma once

#include <QString>

namespace zop::db {
class Database;
}

namespace zop::history {

// Where and by whom the changes saved now are made.
struct Author {
    QString terminal;     // the working folder
    QString host;         // the computer's name
    QString operatorCode; // the login's code, else the system's user
};

// The terminal's own database and working folder, where the history of its
// record (and of a shop without a history table) is kept; set by the data
// module while it exists.
void setTerminal(db::Database* database, const QString& workingFolder);
db::Database* terminalDatabase();

// The code of the operator of the last login; empty when it was refused.
void setLogin(const QString& code);

// The user this program runs as, for a change made without a login.
QString systemUser();

Author currentAuthor();

// Who acts while it lives: the operator of the last login, or, for a
// screen opened without a login, the system's user (an earlier login does
// not sign for it). What was before comes back at its end.
class Acting {
public:
    explicit Acting(bool loggedIn);
    ~Acting();
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;

private:
    bool before_;
};

} // namespace zop::history
