#pragma once

#include <QString>
#include <QVariant>

namespace zop::db {

// One record as a screen reads it: a dataset's current record, or a record
// kept in a file. Null is an invalid QVariant and reads as "".
class RecordView {
public:
    virtual ~RecordView() = default;

    virtual QVariant fieldValue(const QString& name) const = 0;
    // "True"/"False", numbers with ",", "" for null; display texts applied.
    virtual QString fieldText(const QString& name) const = 0;

    bool isNull(const QString& name) const { return !fieldValue(name).isValid(); }
    qint64 asInteger(const QString& name) const { return fieldValue(name).toLongLong(); }
    double asFloat(const QString& name) const { return fieldValue(name).toDouble(); }
    bool asBoolean(const QString& name) const { return fieldValue(name).toBool(); }
};

} // namespace zop::db
