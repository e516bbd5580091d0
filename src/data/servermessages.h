#pragma once

#include <QString>

class QSqlError;

namespace zop::db {

// The engine's own text of an error (the driver's when the engine gave none).
QString sqlErrorText(const QSqlError& error);

// What a database server's refusal means for the operator, in Portuguese,
// from its SQLSTATE (the exact code, else its class) or, for a connection
// that broke without one, from the driver's words; "" when nothing is
// known of it.
QString serverSentence(const QString& sqlState, const QString& text);

// A server's refusal as the operator reads it: the sentence, then the
// server's own text on a line of its own (that text alone when there is
// no sentence).
QString serverRefusalText(const QSqlError& error);

} // namespace zop::db
