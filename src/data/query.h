#pragma once

#include "recordset.h"

#include <QVariantList>

namespace zop::db {

// A statement with bound values: open() reads a select's rows, execute()
// runs any other statement. Values are never spliced into the text.
class Query : public RecordSet {
    Q_OBJECT
public:
    explicit Query(Database& database, QObject* parent = nullptr);

    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    void clearSql();
    // Values for the statement's "?" placeholders, in order.
    void addBindValue(const QVariant& value);
    void setBindValues(const QVariantList& values) { values_ = values; }
    // Checks the statement against the database now rather than at execute().
    void prepare();
    void unprepare() {}

    void open() override;
    // Returns the number of rows the statement changed.
    int execute();

private:
    QString sql_;
    QVariantList values_;
};

} // namespace zop::db
