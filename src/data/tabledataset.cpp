/*
 * Holds one table's records in memory and writes changes back one record at a time. open() reads
 * the rows, with the key as column 0. edit() and append() start a buffer that the setters fill,
 * noting each column they touch; post() sends just those columns and then copies the buffer into
 * the rows. Rows are found again through database_.rowIdentity(), whose key may change with an
 * update. During an edit, reads come from the buffer, and cancel(), close() or reopening drops it
 * unposted.
 */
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

// A table "x" with alias "t" gives "x t", the form SELECT, UPDATE and DELETE use; post() builds
// its own for INSERT.
QString TableDataset::target(const RowIdentity& id) const
{
    const QString name = QLatin1String(table_.name);
    return id.alias.isEmpty() ? name : name + QLatin1Char(' ') + id.alias;
}

void TableDataset::open()
{
    // Reopening goes through close(), so an edit not yet posted is lost.
    if (isOpen())
        close();
    const RowIdentity id = database_.rowIdentity(table_);
    const QString name = QLatin1String(table_.name);
    if (shapeGeneration_ != database_.catalogueGeneration()) {
        // The key's type is the engine's: a number, or the text of a row id.
        QVector<Column> columns{{QStringLiteral("__key"), id.changesOnUpdate ? FieldType::String : FieldType::Integer}};
        // The key expression comes first, and each column below joins both lists together: the
        // rows are read by position, and edits, refresh() and remove() expect the key at index 0.
        QStringList select{id.select};
        for (const FieldDef& f : table_.fields) {
            // A column the shop's database lacks reads as null; the screens say so.
            if (!f.stored() || !database_.hasColumn(name, QLatin1String(f.name)))
                continue;
            columns.append({QLatin1String(f.name), f.type});
            select << QLatin1String(f.name);
        }
        shapeColumns_ = columns;
        shapeSelect_ = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), target(id));
        shapeGeneration_ = database_.catalogueGeneration();
    }
    const QVector<Column>& columns = shapeColumns_;
    // A key that changes on update is held as text, which would sort "(10,1)" before "(2,1)";
    // ordering by ctid itself avoids that. The "t" has to match the alias in the identity.
    const QString order = id.changesOnUpdate ? QStringLiteral("t.ctid") : id.select;
    QString sql = shapeSelect_;
    QVariantList values;
    if (master_) {
        const QVariant link = master_->isOpen() ? master_->fieldValue(masterField_) : QVariant();
        sql += QStringLiteral(" WHERE %1 = ?").arg(detailField_);
        // With the master closed or its field null, a typed null is bound. "= NULL" matches no row
        // in SQL, so the detail opens empty instead of showing the whole table.
        values << (link.isValid() ? link : QVariant(QMetaType::fromType<int>()));
        sql += QStringLiteral(" ORDER BY %1, %2").arg(detailField_, order);
    } else {
        sql += QStringLiteral(" ORDER BY %1").arg(order);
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

// Remembers the key and not the row number, since other users may have added or deleted rows
// before it. If the key is gone, the position is the one open() left.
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

// Gives screens the values being typed before they are posted; an index outside the buffer reads
// as null.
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

// Tells two failures apart: a name the layout doesn't declare as stored, and a declared column
// that open() left out because this database lacks it.
const FieldDef& TableDataset::storedField(const QString& name) const
{
    const FieldDef* f = table_.field(name);
    if (!f || !f->stored())
        throw Error(QStringLiteral("Campo não encontrado: %1").arg(name));
    if (columnIndex(QLatin1String(f->name)) < 0)
        throw Error(missingMessage({QStringLiteral("%1.%2").arg(QLatin1String(table_.name), QLatin1String(f->name))}));
    return *f;
}

bool TableDataset::declares(const QString& name) const
{
    const FieldDef* f = table_.field(name);
    return f && f->stored();
}

void TableDataset::edit()
{
    if (!isOpen())
        open();
    // A second call during an edit keeps the changes already buffered.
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
    // One null per column, key included; post() fills in the key. Unposted changes to another
    // record are dropped here.
    buffer_ = QVector<QVariant>(columns_.size());
    changed_.clear();
    // Must precede the setValue() below, which refuses to work in Browse. That call also marks the
    // link column as changed, so the INSERT carries it and the new record belongs to the master's
    // current one.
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

// A text that can't be converted throws before the buffer is touched.
void TableDataset::setText(const QString& field, const QString& text)
{
    setValue(field, valueFromText(text, storedField(field)));
}

void TableDataset::setBoolean(const QString& field, bool value)
{
    setValue(field, value);
}

// Except for Float, the number goes through its text, so the field's own limits apply: 3000000000
// is refused for an Integer field, and 42 in a fixed String of width 5 becomes "42   ".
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

// Counts as a change like any other, so post() writes the null.
void TableDataset::setNull(const QString& field)
{
    setValue(field, QVariant());
}

void TableDataset::post()
{
    requireEditing();
    QStringList names;
    QVariantList values;
    // The set has no fixed order, so names and values are collected in the same pass to stay
    // paired.
    for (int c : changed_) {
        names << columns_[c].name;
        const QVariant& v = buffer_[c];
        values << (v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
    }
    const RowIdentity id = database_.rowIdentity(table_);
    const QString tableName = QLatin1String(table_.name);
    const QString returning = id.returned ? QStringLiteral(" RETURNING %1").arg(id.select) : QString();

    if (state_ == State::Edit) {
        // With nothing changed no statement is sent, but the edit still ends normally.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            // The key's values go last because the WHERE placeholders follow those of SET.
            values << id.values(buffer_[0]);
            QSqlQuery q = database_.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
                                            .arg(target(id), sets.join(QStringLiteral(", ")), id.condition,
                                                 id.changesOnUpdate ? returning : QString()),
                                        values);
            // A statement that returns the new key answers with a row; the
            // driver's count of changed rows is not there yet in that case.
            const bool updated = id.changesOnUpdate ? q.next() : q.numRowsAffected() > 0;
            // Throwing here leaves the state and the buffer as they were, so the typed values
            // survive until cancel().
            if (!updated)
                throw Error(QStringLiteral("O registro de %1 foi alterado ou excluído por outro usuário; "
                                           "abra a tela de novo para ver o que está gravado.")
                                .arg(tableName));
            // The update gave the row a new key. Keeping the old one would make the next post() or
            // remove() of this record miss it and blame another user.
            if (id.changesOnUpdate)
                buffer_[0] = q.value(0).toString();
        }
        rows_[currentRow()] = buffer_;
        emit rowsChanged();
    } else {
        // PostgreSQL accepts an alias in INSERT only after AS, so target() doesn't fit here.
        const QString into = id.alias.isEmpty() ? tableName : tableName + QStringLiteral(" AS ") + id.alias;
        QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(into)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(into, names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QSqlQuery q = database_.run(sql + returning, values);
        QVariant newKey = id.returned ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
        // Same key type as open() gives, so keys from both sources compare equal in refresh().
        buffer_[0] = id.changesOnUpdate ? QVariant(newKey.toString()) : QVariant(newKey.toInt());
        // The table's own autoinc field is the key just assigned.
        for (int c = 1; c < columns_.size(); ++c)
            if (columns_[c].type == FieldType::AutoInc)
                buffer_[c] = buffer_[0];
        rows_.append(buffer_);
        // Bypasses the filter: the new record is shown and made current even if the filter would
        // hide it.
        visible_.append(int(rows_.size() - 1));
        pos_ = int(visible_.size() - 1);
        emit rowsChanged();
    }
    // Back to Browse before scrolled() goes out, so its listeners read the stored row; linked
    // details reopen on that signal with the new values.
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
    const RowIdentity id = database_.rowIdentity(table_);
    QSqlQuery q = database_.run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(target(id), id.condition),
                                id.values(rows_[row][0]));
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("O registro de %1 foi alterado ou excluído por outro usuário; "
                                   "abra a tela de novo para ver o que está gravado.")
                        .arg(QLatin1String(table_.name)));
    // Rows after this one move down by one, so the row numbers in visible_ are stale until
    // applyFilter() rebuilds them.
    rows_.remove(row);
    const int keep = pos_;
    applyFilter();
    // Stays at the same position, now the next record. Deleting the last of five (position 4)
    // gives min(4, 3) = 3; an empty list gives -1.
    pos_ = visible_.isEmpty() ? -1 : std::min(keep, int(visible_.size()) - 1);
    emit scrolled();
}

// Takes effect at the next open(). The master is not owned, and must live as long as this dataset
// uses it.
void TableDataset::setMasterLink(RecordSet& master, const QString& masterField, const QString& detailField)
{
    master_ = &master;
    masterField_ = masterField;
    detailField_ = detailField;
    connect(&master, &RecordSet::scrolled, this, [this] {
        // An edit in progress is not reopened, which would discard it.
        if (isOpen() && state_ == State::Browse)
            open();
    });
}

} // namespace zop::db
