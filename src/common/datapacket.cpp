#include "datapacket.h"

#include "errors.h"

#include <limits>

namespace zop::datapacket {

namespace {

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QStringLiteral("inteiro");
    case FieldType::Boolean: return QStringLiteral("lógico");
    case FieldType::String: return QStringLiteral("texto");
    case FieldType::Float: return QStringLiteral("número decimal");
    case FieldType::Other: break;
    }
    return QStringLiteral("de outro tipo");
}

bool accepts(FieldType wanted, FieldType stored)
{
    return wanted == stored || wanted == FieldType::Other
        || (wanted == FieldType::Float && stored == FieldType::Integer);
}

qsizetype indexOf(const QList<Field>& fields, const QString& name)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant converted(const QVariant& value, const Field& wanted)
{
    if (value.isNull())
        return {};
    switch (wanted.type) {
    case FieldType::Integer: {
        const qint64 number = value.toLongLong();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw Error(QStringLiteral("o valor %1 do campo \"%2\" não cabe em um inteiro de 32 bits")
                            .arg(number).arg(wanted.name));
        return int(number);
    }
    case FieldType::Boolean: return value.toBool();
    case FieldType::Float: return value.toDouble();
    case FieldType::String: return value.toString();
    case FieldType::Other: break;
    }
    return value;
}

} // namespace

Record readRecord(const Packet& packet, const QList<Field>& expected)
{
    Record record;
    record.empty = packet.rows.isEmpty();
    record.extraRecords = record.empty ? 0 : int(packet.rows.size() - 1);
    QList<bool> used(packet.fields.size(), false);
    for (const Field& wanted : expected) {
        const qsizetype at = indexOf(packet.fields, wanted.name);
        if (at < 0) {
            record.missing << wanted.name;
            record.values << QVariant();
            continue;
        }
        used[at] = true;
        const Field& stored = packet.fields[at];
        if (!accepts(wanted.type, stored.type))
            throw Error(QStringLiteral("o campo \"%1\" é %2 no arquivo; esperava-se %3")
                            .arg(wanted.name, typeName(stored.type), typeName(wanted.type)));
        record.values << (record.empty ? QVariant() : converted(packet.rows.first().value(at), wanted));
    }
    for (qsizetype i = 0; i < packet.fields.size(); ++i)
        if (!used[i])
            record.ignored << packet.fields[i].name;
    return record;
}

QString Record::notes() const
{
    QStringList parts;
    if (empty)
        parts << QStringLiteral("O arquivo não tem nenhum registro.");
    if (!missing.isEmpty())
        parts << QStringLiteral("Campos ausentes no arquivo, lidos como vazios: %1.").arg(missing.join(u", "));
    if (!ignored.isEmpty())
        parts << QStringLiteral("Campos do arquivo que não são usados: %1.").arg(ignored.join(u", "));
    if (extraRecords > 0)
        parts << QStringLiteral("O arquivo tem %1 registros; foi lido o primeiro.").arg(extraRecords + 1);
    return parts.join(u' ');
}

} // namespace zop::datapacket
