/*
 * Converts field values between the text on screen, typed values and what the database driver
 * returns. valueFromText() is strict and throws on text that doesn't fit the field, while
 * normalized() converts engine values without complaint. Both directions treat null apart: it
 * shows as an empty text, and blank input becomes null except in String and Memo fields.
 */
#include "values.h"

#include "common/errors.h"

#include <QDate>
#include <QTime>
#include <limits>

namespace zop::db {

QString valueText(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0,3". From 1e15 up
        // the text turns to exponent form, as in "1e+15".
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return v.toString();
}

// For width 5, "ABCDEFG" becomes "ABCDE" and, if fixed, "AB" becomes "AB   ". A width of zero or
// less means no limit.
QString fitted(const QString& text, const FieldDef& field)
{
    if (field.type != FieldType::String || field.width <= 0)
        return text;
    QString out = text.left(field.width);
    if (field.fixed)
        out = out.leftJustified(field.width, QLatin1Char(' '));
    return out;
}

namespace {

// Being noreturn, it lets the switch cases below end in a call to it without falling into the next
// one.
[[noreturn]] void refuse(const QString& text, const FieldDef& field, const char* what)
{
    throw Error(QStringLiteral("'%1' não é um valor %2 válido para o campo %3")
                    .arg(text, QLatin1String(what), QLatin1String(field.name)));
}

} // namespace

QVariant valueFromText(const QString& text, const FieldDef& field)
{
    // Used for parsing only: String and Memo keep the blanks as typed.
    const QString t = text.trimmed();
    switch (field.type) {
    case FieldType::String:
        return fitted(text, field);
    case FieldType::Memo:
        return text;
    case FieldType::Boolean:
        if (t.isEmpty())
            return QVariant();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return false;
        refuse(text, field, "lógico");
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // Parsed as 64 bits and then held to 32, so 2147483648 is refused and not wrapped.
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            refuse(text, field, "inteiro");
        return static_cast<int>(n);
    }
    case FieldType::Float: {
        if (t.isEmpty())
            return QVariant();
        QString s = t;
        // Dots are thousands separators only when a comma is present: "1.234,5" gives 1234.5, but
        // "1.234" gives 1.234.
        if (s.contains(QLatin1Char(',')))
            s = s.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            refuse(text, field, "numérico");
        return d;
    }
    case FieldType::Date: {
        if (t.isEmpty())
            return QVariant();
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        // Also catches days that don't exist, such as 31/02/2024.
        if (!d.isValid())
            refuse(text, field, "de data");
        return d;
    }
    case FieldType::Time: {
        if (t.isEmpty())
            return QVariant();
        QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        // Seconds may be left out: "14:30" is read as 14:30:00.
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (!tm.isValid())
            refuse(text, field, "de hora");
        return tm;
    }
    }
    return text;
}

QVariant normalized(const QVariant& v, FieldType type)
{
    // A typed null becomes an invalid QVariant, so callers can test isValid() alone.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Boolean:
        // Engines may send booleans as text. QVariant's own toBool() would take "f" for true, so
        // the true forms are listed and other text is false.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || s == QLatin1String("t");
        }
        return v.toBool();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return v.toInt();
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Date:
        return v.toDate();
    case FieldType::Time:
        return v.toTime();
    case FieldType::String:
    case FieldType::Memo:
        return v.toString();
    }
    return v;
}

} // namespace zop::db
