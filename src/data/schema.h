#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace zop::db {

enum class FieldType { String, Boolean, Integer, Float, Memo, Date, Time, AutoInc };
enum class FieldKind { Stored, Lookup, Calculated };
// The terminal's own database, the shop's, or a settings file.
enum class Scope { Local, System, File };

struct FieldDef {
    const char* name;
    FieldType type;
    int width = 0;      // strings only
    bool fixed = false; // stored at full width, padded with blanks
    FieldKind kind = FieldKind::Stored;

    bool stored() const { return kind == FieldKind::Stored; }
};

struct TableDef {
    const char* name;
    Scope scope;
    std::vector<FieldDef> fields;

    // Case-insensitive, as the engines match unquoted identifiers.
    const FieldDef* field(QStringView fieldName) const;
    // The autoinc field; "" for a table without a key of its own, whose
    // records the engine tells apart (see Database::rowIdentity).
    QString keyField() const;
    bool hasOwnKey() const;
};

const std::vector<const TableDef*>& allTables();
// Throws zop::Error for a name that is not declared.
const TableDef& tableDef(QStringView name);

// Bump when an upgrade step is added to the schema's list.
inline constexpr int schemaVersion = 1;

} // namespace zop::db
