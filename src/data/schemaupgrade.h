#pragma once

#include "schema.h"

#include <QStringList>

namespace zop::db {

class Database;

// Creates the tables and columns of a scope that the database lacks, and
// runs the upgrade steps it has not had, recording them in its version
// table. Only a new database or the admin command's "atualizar" does this:
// connecting never changes a shop's database. Returns what was added, one
// line each ("tabela confignf", "coluna confignf.obs5", "versão 2").
QStringList upgradeSchema(Database& database, Scope scope);

// Whether the database already has every table and column of the scope and
// every upgrade step, so that upgradeSchema would change nothing. Writes nothing.
bool schemaIsCurrent(Database& database, Scope scope);

} // namespace zop::db
