#include "memoryrecord.h"

#include "common/errors.h"
#include "values.h"

namespace zop::db {

MemoryRecord::MemoryRecord(const TableDef& layout) : layout_(&layout), values_(int(layout.fields.size())) {}

int MemoryRecord::index(const QString& name) const
{
    for (std::size_t i = 0; i < layout_->fields.size(); ++i)
        if (name.compare(QLatin1String(layout_->fields[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    throw Error(QStringLiteral("Campo não encontrado: %1").arg(name));
}

QVariant MemoryRecord::fieldValue(const QString& name) const
{
    return values_[index(name)];
}

QString MemoryRecord::fieldText(const QString& name) const
{
    const int i = index(name);
    return valueText(values_[i], layout_->fields[std::size_t(i)].type);
}

void MemoryRecord::setValue(const QString& name, const QVariant& value)
{
    values_[index(name)] = value;
}

void MemoryRecord::clear()
{
    values_.fill(QVariant());
}

} // namespace zop::db
