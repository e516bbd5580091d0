#pragma once

#include "schema.h"

#include <QString>

namespace zop::db {

// What differs between the two engines: column types and the key column.
class Engine {
public:
    virtual ~Engine() = default;
    virtual QString driver() const = 0;
    virtual QString columnType(const FieldDef& field) const = 0;
    virtual QString keyColumn(const QString& name) const = 0; // autoinc primary key
};

const Engine& sqliteEngine();
const Engine& postgresEngine();

} // namespace zop::db
