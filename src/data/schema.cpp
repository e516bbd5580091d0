#include "schema.h"

#include "common/errors.h"

namespace zop::db {

const FieldDef* TableDef::field(QStringView fieldName) const
{
    for (const auto& f : fields)
        if (fieldName.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool TableDef::hasOwnKey() const
{
    for (const auto& f : fields)
        if (f.type == FieldType::AutoInc)
            return true;
    return false;
}

QString TableDef::keyField() const
{
    for (const auto& f : fields)
        if (f.type == FieldType::AutoInc)
            return QLatin1String(f.name);
    return {};
}

const TableDef& tableDef(QStringView name)
{
    for (const TableDef* t : allTables())
        if (name.compare(QLatin1String(t->name), Qt::CaseInsensitive) == 0)
            return *t;
    throw Error(QStringLiteral("Tabela desconhecida: %1").arg(name));
}

} // namespace zop::db
