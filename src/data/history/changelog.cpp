#include "changelog.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/values.h"

#include <QSqlQuery>

namespace zop::history {

namespace {

using db::FieldDef;
using db::FieldType;

// UTC to the millisecond: texts that sort as times do, on both engines and
// across the two databases the history is read from.
const QString timeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

const std::vector<FieldDef>& fields()
{
    static const std::vector<FieldDef> list{
        {"codigo", FieldType::AutoInc},
        {"quando", FieldType::String, 24},
        {"terminal", FieldType::String, 200},
        {"computador", FieldType::String, 100},
        {"operador", FieldType::String, 60},
        {"tela", FieldType::String, 100},
        {"campo", FieldType::String, 100},
        {"tabela", FieldType::String, 30},
        {"coluna", FieldType::String, 60},
        {"anterior", FieldType::Memo},
        {"novo", FieldType::Memo},
    };
    return list;
}

const QStringList columns{QStringLiteral("quando"),   QStringLiteral("terminal"), QStringLiteral("computador"),
                          QStringLiteral("operador"), QStringLiteral("tela"),     QStringLiteral("campo"),
                          QStringLiteral("tabela"),   QStringLiteral("coluna"),   QStringLiteral("anterior"),
                          QStringLiteral("novo")};

} // namespace

const db::TableDef& terminalTable()
{
    static const db::TableDef table{tableName, db::Scope::Local, fields()};
    return table;
}

const db::TableDef& shopTable()
{
    static const db::TableDef table{tableName, db::Scope::System, fields()};
    return table;
}

bool hasTable(db::Database& database)
{
    return database.hasTable(QLatin1String(tableName));
}

void append(db::Database& database, const std::vector<Change>& changes)
{
    const db::TableDef& t = terminalTable();
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(tableName), columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (const Change& c : changes) {
        const QStringList texts{c.when.toUTC().toString(timeFormat), c.terminal, c.host, c.operatorCode, c.screen,
                                c.caption, c.table, c.column, c.before, c.after};
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << db::fitted(texts[i], *t.field(columns[i]));
        database.run(sql, values);
    }
}

std::vector<Change> read(db::Database& database, const QDateTime& since)
{
    std::vector<Change> out;
    if (!hasTable(database))
        return out;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), QLatin1String(tableName));
    QVariantList values;
    if (since.isValid()) {
        sql += QStringLiteral(" WHERE quando >= ?");
        values << since.toUTC().toString(timeFormat);
    }
    sql += QStringLiteral(" ORDER BY quando, codigo");
    QSqlQuery q = database.run(sql, values);
    while (q.next()) {
        Change c;
        c.when = QDateTime::fromString(q.value(0).toString(), timeFormat);
        c.when.setTimeSpec(Qt::UTC);
        c.terminal = q.value(1).toString();
        c.host = q.value(2).toString();
        c.operatorCode = q.value(3).toString();
        c.screen = q.value(4).toString();
        c.caption = q.value(5).toString();
        c.table = q.value(6).toString();
        c.column = q.value(7).toString();
        c.before = q.value(8).toString();
        c.after = q.value(9).toString();
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace zop::history
