#include "recordset.h"

#include "common/errors.h"
#include "values.h"

#include <QRegularExpression>

namespace zop::db {

RecordSet::RecordSet(Database& database, QObject* parent) : QObject(parent), database_(database) {}

void RecordSet::close()
{
    clearRows();
    open_ = false;
}

void RecordSet::clearRows()
{
    columns_.clear();
    rows_.clear();
    visible_.clear();
    pos_ = -1;
    emit rowsChanged();
}

void RecordSet::setRows(QVector<Column> columns, QVector<QVector<QVariant>> rows)
{
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    open_ = true;
    applyFilter();
}

void RecordSet::applyFilter()
{
    visible_.clear();
    for (int i = 0; i < rows_.size(); ++i)
        if (!filtered_ || matchesFilter(rows_[i]))
            visible_ << i;
    pos_ = visible_.isEmpty() ? -1 : 0;
    emit rowsChanged();
    emit scrolled();
}

int RecordSet::currentRow() const
{
    return pos_ >= 0 && pos_ < visible_.size() ? visible_[pos_] : -1;
}

void RecordSet::moveToRow(int row)
{
    const int at = int(visible_.indexOf(row));
    if (at >= 0) {
        pos_ = at;
        emit scrolled();
    }
}

void RecordSet::moveTo(int position)
{
    if (position < 0 || position >= visible_.size() || position == pos_)
        return;
    pos_ = position;
    emit scrolled();
}

QString RecordSet::textAt(int position, const QString& name) const
{
    if (position < 0 || position >= visible_.size())
        return {};
    // Derived fields read the current record: look through that position
    // for a moment, without telling anyone the record moved.
    auto* self = const_cast<RecordSet*>(this);
    const int keep = self->pos_;
    self->pos_ = position;
    QString text;
    try {
        text = fieldText(name);
    } catch (...) {
        self->pos_ = keep;
        throw;
    }
    self->pos_ = keep;
    return text;
}

void RecordSet::first()
{
    pos_ = visible_.isEmpty() ? -1 : 0;
    emit scrolled();
}

void RecordSet::next()
{
    if (pos_ >= 0 && pos_ < visible_.size())
        ++pos_;
    emit scrolled();
}

bool RecordSet::eof() const
{
    return pos_ < 0 || pos_ >= visible_.size();
}

int RecordSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSet::requireColumn(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo não encontrado: %1").arg(name));
    return c;
}

bool RecordSet::hasField(const QString& name) const
{
    return columnIndex(name) >= 0 || derived(name) != nullptr;
}

QVariant RecordSet::currentValue(int column) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : rows_[row].value(column);
}

const RecordSet::Derived* RecordSet::derived(const QString& name) const
{
    for (const Derived& d : derived_)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QVariant RecordSet::fieldValue(const QString& name) const
{
    if (const Derived* d = derived(name))
        return d->value(*this);
    if (columnIndex(name) < 0 && declares(name))
        return {};
    const int c = requireColumn(name);
    return currentValue(c);
}

QString RecordSet::fieldText(const QString& name) const
{
    if (const Derived* d = derived(name))
        return d->text(*this);
    if (columnIndex(name) < 0 && declares(name))
        return {};
    const int c = requireColumn(name);
    const QVariant v = currentValue(c);
    for (auto it = displayTexts_.begin(); it != displayTexts_.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value()(v);
    return valueText(v, columns_[c].type);
}

bool RecordSet::locate(const QString& field, const QVariant& value)
{
    const int c = requireColumn(field);
    for (int i = 0; i < visible_.size(); ++i) {
        const QVariant& v = rows_[visible_[i]][c];
        if (v.isValid() && valueText(v, columns_[c].type) == valueText(normalized(value, columns_[c].type), columns_[c].type)) {
            pos_ = i;
            emit scrolled();
            return true;
        }
    }
    return false;
}

void RecordSet::setDisplayText(const QString& field, std::function<QString(const QVariant&)> text)
{
    displayTexts_.insert(field, std::move(text));
}

void RecordSet::addCalculated(const QString& name, std::function<QString(const RecordSet&)> text)
{
    derived_.append({name, [text](const RecordSet& r) { return QVariant(text(r)); }, text});
}

void RecordSet::addLookup(const QString& name, RecordSet& source, const QString& keyField,
                          const QString& sourceKey, const QString& resultField)
{
    auto value = [&source, keyField, sourceKey, resultField](const RecordSet& self) -> QVariant {
        const QVariant key = self.fieldValue(keyField);
        if (!key.isValid())
            return {};
        if (!source.isOpen())
            source.open();
        const int k = source.columnIndex(sourceKey);
        const int r = source.columnIndex(resultField);
        if (k < 0 || r < 0)
            return {};
        for (const auto& row : source.rows_)
            if (row[k].isValid() && row[k].toString() == key.toString())
                return row[r];
        return {};
    };
    auto text = [&source, value, resultField](const RecordSet& self) {
        const QVariant v = value(self);
        const int r = source.columnIndex(resultField);
        return r < 0 ? QString() : valueText(v, source.columns_[r].type);
    };
    derived_.append({name, value, text});
}

// Filter: comparisons joined by "and"; values are numbers, 'quoted texts'
// (a quote doubled inside), true or false.
void RecordSet::setFilter(const QString& expression)
{
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*(\w+)\s*(<>|<=|>=|=|<|>)\s*('(?:[^']|'')*'|-?\d+(?:[.,]\d+)?|true|false)\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conj(QStringLiteral(R"(^\s*and\s+)"), QRegularExpression::CaseInsensitiveOption);

    QVector<Condition> parsed;
    QString rest = expression;
    while (!rest.trimmed().isEmpty()) {
        const auto m = term.match(rest);
        if (!m.hasMatch())
            throw Error(QStringLiteral("Filtro inválido: %1").arg(expression));
        QString raw = m.captured(3);
        QVariant value;
        if (raw.startsWith(QLatin1Char('\'')))
            value = raw.mid(1, raw.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        else if (raw.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            value = true;
        else if (raw.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            value = false;
        else
            value = raw.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        parsed.append({m.captured(1), m.captured(2), value});
        rest = rest.mid(m.capturedLength());
        const auto c = conj.match(rest);
        if (c.hasMatch())
            rest = rest.mid(c.capturedLength());
        else if (!rest.trimmed().isEmpty())
            throw Error(QStringLiteral("Filtro inválido: %1").arg(expression));
    }
    filterText_ = expression;
    conditions_ = parsed;
    if (filtered_ && open_)
        applyFilter();
}

void RecordSet::setFiltered(bool on)
{
    filtered_ = on;
    if (open_)
        applyFilter();
}

bool RecordSet::matchesFilter(const QVector<QVariant>& row) const
{
    for (const Condition& c : conditions_) {
        const int i = requireColumn(c.field);
        const QVariant& v = row[i];
        if (!v.isValid())
            return false;
        int cmp;
        if (c.value.typeId() == QMetaType::QString)
            cmp = v.toString().compare(c.value.toString());
        else if (c.value.typeId() == QMetaType::Bool)
            cmp = int(v.toBool()) - int(c.value.toBool());
        else
            cmp = v.toDouble() < c.value.toDouble() ? -1 : (v.toDouble() > c.value.toDouble() ? 1 : 0);
        const QString& op = c.op;
        const bool ok = op == QLatin1String("=") ? cmp == 0
            : op == QLatin1String("<>") ? cmp != 0
            : op == QLatin1String("<") ? cmp < 0
            : op == QLatin1String(">") ? cmp > 0
            : op == QLatin1String("<=") ? cmp <= 0
            : cmp >= 0;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace zop::db
