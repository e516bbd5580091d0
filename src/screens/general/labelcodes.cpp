/*
 * Looks up and changes label layout codes through the system query that dm() shares. Each lookup
 * replaces the query's SQL and clears it afterwards, on failure too, so a caller must not be in
 * the middle of reading from that query.
 */
#include "labelcodes.h"

#include "data/dm.h"
#include "screens/framework/store.h"

#include <algorithm>

namespace zop::screens::labels {

namespace {

// The one value of a select run by the system query; null when it has none.
QVariant scalar(const QString& sql, const QVariantList& values = {})
{
    db::Query& q = dm().qru;
    q.setSql(sql);
    q.setBindValues(values);
    try {
        q.open();
        const QVariant value = q.isEmpty() ? QVariant() : q.fieldValue(QStringLiteral("valor"));
        q.clearSql();
        return value;
    } catch (...) {
        q.clearSql();
        throw;
    }
}

} // namespace

bool layoutStored(const QVariant& codigo)
{
    // An invalid code answers false without running a query.
    return codigo.isValid()
        && scalar(QStringLiteral("select count(*) as valor from etiquetas where codigo = ?"), {codigo}).toLongLong() > 0;
}

bool elementsCarry(const QVariant& codigo)
{
    return codigo.isValid()
        && scalar(QStringLiteral("select count(*) as valor from etiq1 where numero = ?"), {codigo}).toLongLong() > 0;
}

// With layouts up to 7 and elements up to 9 the result is 10; two empty tables give 1, as a null
// maximum reads as 0.
qint64 codeAboveAllInUse()
{
    const qint64 layouts = scalar(QStringLiteral("select max(codigo) as valor from etiquetas")).toLongLong();
    const qint64 elements = scalar(QStringLiteral("select max(numero) as valor from etiq1")).toLongLong();
    return std::max({layouts, elements, qint64(0)}) + 1;
}

// Rows of `etiq1` keep the old code in `numero`.
void renumberLayout(const QVariant& from, qint64 to)
{
    runStatement(dm().qru, QStringLiteral("update etiquetas set codigo = ? where codigo = ?"), {to, from});
}

} // namespace zop::screens::labels
