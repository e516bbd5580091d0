#pragma once

#include "common/errors.h"

class QSqlError;

namespace zop::db {

// Why the system database could not be reached. The sentence goes under
// "Não é possível conectar o BD !!" and wherever a connection is tried on
// the operator's request.
enum class ConnectionProblem {
    FolderNotGiven,
    FolderMissing,
    NoSystemDatabase,  // the folder holds none, or the file is not a database
    PortMissing,
    PortInvalid,
    ServerNotGiven,
    ServerSilent,      // nothing answers at the address and port, or too late
    ComputerRefused,   // the server's access rules (pg_hba.conf) turn this computer away
    LoginRefused,      // the user or the password
    DatabaseMissing,
    NotAShopDatabase,  // none of the system's tables
    Other,
};

// A failed connection: sentence() in the operator's words, detail() what
// the engine or the driver said (empty when the check was our own); its
// text is both, the detail on a line of its own.
class ConnectionError : public Error {
public:
    ConnectionError(ConnectionProblem problem, const QString& sentence, const QString& detail = {})
        : Error(detail.isEmpty() ? sentence : sentence + QLatin1Char('\n') + detail),
          problem_(problem),
          sentence_(sentence),
          detail_(detail)
    {
    }
    ConnectionProblem problem() const { return problem_; }
    const QString& sentence() const { return sentence_; }
    const QString& detail() const { return detail_; }

private:
    ConnectionProblem problem_;
    QString sentence_;
    QString detail_;
};

// What a refused server connection was, from the driver's error: libpq
// gives no SQLSTATE for a failed connection, only its own and the server's
// text, so both are read.
ConnectionProblem serverConnectionProblem(const QSqlError& error);

// The operator's sentence for a server connection that failed that way.
QString serverProblemSentence(ConnectionProblem problem, const QString& host, int port, const QString& user,
                              const QString& database);

} // namespace zop::db
