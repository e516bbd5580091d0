#include "tabledataset.h"

#include "common/errors.h"
#include "database.h"
#include "values.h"

#include <QSqlRecord>

namespace zop::db {

TableDataset::TableDataset(Database& database, const TableDef& table, QObject* parent)
    : RecordSet(database, parent), table_(table)
{
    // Closing the connection closes every dataset over it.
    connect(&database, &Database::aboutToClose, this, [this] { close(); });
}

void TableDataset::open()
{
    if (isOpen())
        close();
    const QString key = database_.keyExpression(table_);
    QVector<Column> columns{{QStringLiteral("__key"), FieldType::Integer}};
    QStringList select{key};
    for (const FieldDef& f : table_.fields) {
        if (!f.stored())
            continue;
        columns.append({QLatin1String(f.name), f.type});
        select << QLatin1String(f.name);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), QLatin1String(table_.name));
    QVariantList values;
    if (master_) {
        const QVariant link = master_->isOpen() ? master_->fieldValue(masterField_) : QVariant();
        sql += QStringLiteral(" WHERE %1 = ?").arg(detailField_);
        values << (link.isValid() ? link : QVariant(QMetaType::fromType<int>()));
        sql += QStringLiteral(" ORDER BY %1, %2").arg(detailField_, key);
    } else {
        sql += QStringLiteral(" ORDER BY %1").arg(key);
    }
    QSqlQuery q = database_.run(sql, values);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = normalized(q.value(i), columns[i].type);
        rows.append(row);
    }
    state_ = State::Browse;
    setRows(columns, rows);
}

void TableDataset::close()
{
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
    RecordSet::close();
}

void TableDataset::refresh()
{
    const int row = currentRow();
    const QVariant key = row >= 0 ? rows_[row][0] : QVariant();
    open();
    if (key.isValid())
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i][0] == key)
                moveToRow(i);
}

QVariant TableDataset::currentValue(int column) const
{
    if (state_ != State::Browse)
        return buffer_.value(column);
    return RecordSet::currentValue(column);
}

void TableDataset::requireEditing() const
{
    if (state_ == State::Browse)
        throw Error(QStringLiteral("A tabela %1 não está em edição.").arg(QLatin1String(table_.name)));
}

const FieldDef& TableDataset::storedField(const QString& name) const
{
    const FieldDef* f = table_.field(name);
    if (!f || !f->stored())
        throw Error(QStringLiteral("Campo não encontrado: %1").arg(name));
    return *f;
}

void TableDataset::edit()
{
    if (!isOpen())
        open();
    if (state_ != State::Browse)
        return;
    if (currentRow() < 0) {
        append();
        return;
    }
    buffer_ = rows_[currentRow()];
    changed_.clear();
    state_ = State::Edit;
}

void TableDataset::append()
{
    if (!isOpen())
        open();
    buffer_ = QVector<QVariant>(columns_.size());
    changed_.clear();
    state_ = State::Insert;
    if (master_) {
        const QVariant link = master_->fieldValue(masterField_);
        if (link.isValid())
            setValue(detailField_, link);
    }
}

void TableDataset::cancel()
{
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
}

void TableDataset::setValue(const QString& field, const QVariant& value)
{
    requireEditing();
    const FieldDef& f = storedField(field);
    const int c = columnIndex(QLatin1String(f.name));
    buffer_[c] = value;
    changed_.insert(c);
}

void TableDataset::setText(const QString& field, const QString& text)
{
    setValue(field, valueFromText(text, storedField(field)));
}

void TableDataset::setBoolean(const QString& field, bool value)
{
    setValue(field, value);
}

void TableDataset::setInteger(const QString& field, qint64 value)
{
    const FieldDef& f = storedField(field);
    if (f.type == FieldType::Float)
        setValue(field, double(value));
    else
        setValue(field, valueFromText(QString::number(value), f));
}

void TableDataset::setFloat(const QString& field, double value)
{
    setValue(field, value);
}

void TableDataset::setNull(const QString& field)
{
    setValue(field, QVariant());
}

void TableDataset::post()
{
    requireEditing();
    QStringList names;
    QVariantList values;
    for (int c : changed_) {
        names << columns_[c].name;
        const QVariant& v = buffer_[c];
        values << (v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
    }
    const QString key = database_.keyExpression(table_);
    const QString tableName = QLatin1String(table_.name);

    if (state_ == State::Edit) {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            values << buffer_[0];
            QSqlQuery q = database_.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                            .arg(tableName, sets.join(QStringLiteral(", ")), key),
                                        values);
            if (q.numRowsAffected() == 0)
                throw Error(QStringLiteral("O registro de %1 foi excluído por outro usuário.").arg(tableName));
        }
        rows_[currentRow()] = buffer_;
        emit rowsChanged();
    } else {
        QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableName, names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (database_.isRemote())
            sql += QStringLiteral(" RETURNING %1").arg(key);
        QSqlQuery q = database_.run(sql, values);
        QVariant newKey;
        if (database_.isRemote())
            newKey = q.next() ? q.value(0) : QVariant();
        else
            newKey = q.lastInsertId();
        buffer_[0] = newKey.toInt();
        // The table's own autoinc field is the key just assigned.
        for (int c = 1; c < columns_.size(); ++c)
            if (columns_[c].type == FieldType::AutoInc)
                buffer_[c] = buffer_[0];
        rows_.append(buffer_);
        visible_.append(int(rows_.size() - 1));
        pos_ = int(visible_.size() - 1);
        emit rowsChanged();
    }
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
    emit scrolled();
}

void TableDataset::remove()
{
    if (state_ != State::Browse)
        cancel();
    const int row = currentRow();
    if (row < 0)
        return;
    database_.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(QLatin1String(table_.name), database_.keyExpression(table_)),
                  {rows_[row][0]});
    rows_.remove(row);
    const int keep = pos_;
    applyFilter();
    pos_ = visible_.isEmpty() ? -1 : std::min(keep, int(visible_.size()) - 1);
    emit scrolled();
}

void TableDataset::setMasterLink(RecordSet& master, const QString& masterField, const QString& detailField)
{
    master_ = &master;
    masterField_ = masterField;
    detailField_ = detailField;
    connect(&master, &RecordSet::scrolled, this, [this] {
        if (isOpen() && state_ == State::Browse)
            open();
    });
}

} // namespace zop::db
