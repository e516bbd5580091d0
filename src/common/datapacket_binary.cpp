// Reader of the binary form. Layout: docs/datapacket.md; all numbers little-endian.

#include "datapacket_forms.h"
#include "errors.h"
#include "windows1252.h"

#include <QStringDecoder>
#include <QtEndian>

#include <limits>
#include <type_traits>

namespace zop::datapacket::detail {

namespace {

// Field type codes: the low six bits of the type word.
enum TypeCode : int {
    codeInt = 1,
    codeUInt = 2,
    codeBool = 3,
    codeFloat = 4,
    codeString = 9,
    codeUnicode = 10,
    codeAdt = 12,
    codeArray = 13,
    codeNested = 14,
    codeReference = 15,
};
constexpr int typeCodeMask = 0x3F;
constexpr int varyingFlag = 0x40; // the value is preceded by its length
constexpr int arrayFlag = 0x80; // a count, then that many values

constexpr int nullBit = 1; // the field is empty
constexpr int unchangedBit = 2; // an edited row leaves the field as the original had it

class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype position() const { return at_; }
    void moveTo(qsizetype position) { at_ = position; }

    QByteArray take(qint64 count, const QString& what)
    {
        if (count < 0 || count > bytes_.size() - at_)
            throw Error(QStringLiteral("arquivo curto: termina no byte %1, antes do fim %2")
                            .arg(bytes_.size()).arg(what));
        const QByteArray part = bytes_.mid(at_, count);
        at_ += count;
        return part;
    }
    quint8 u8(const QString& what) { return quint8(take(1, what)[0]); }
    quint16 u16(const QString& what) { return qFromLittleEndian<quint16>(take(2, what).constData()); }
    qint32 i32(const QString& what) { return qFromLittleEndian<qint32>(take(4, what).constData()); }

    // An unsigned number of 1, 2 or 4 bytes: a property value or a length prefix.
    quint32 unsignedOfSize(int size, const QString& what)
    {
        switch (size) {
        case 1: return u8(what);
        case 2: return u16(what);
        case 4: return quint32(i32(what));
        }
        throw Error(QStringLiteral("um número de %1 bytes não é válido (parte %2)").arg(size).arg(what));
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

struct Descriptor {
    Field field;
    int code = 0;
    int size = 0; // bytes of a fixed value, or of the length before a varying one
    bool varying = false;
};

// A name is one length byte and that many ANSI characters.
QString readName(Cursor& in, const QString& what)
{
    const int length = in.u8(what);
    return fromWindows1252(in.take(length, what));
}

// Properties (of a field or of the whole packet): only a field's WIDTH is used.
// owner: "do campo ..." or "do pacote".
void readProperties(Cursor& in, int count, const QString& owner, Descriptor* descriptor)
{
    for (int i = 0; i < count; ++i) {
        const QString what = QStringLiteral("de uma propriedade %1").arg(owner);
        const QString name = readName(in, what);
        const int size = in.u16(what);
        const int type = in.u16(what);
        if (type & arrayFlag) {
            const qint32 items = in.i32(what);
            in.take(qint64(items) * size, what);
        } else if (descriptor && name.compare(u"WIDTH", Qt::CaseInsensitive) == 0) {
            descriptor->field.width = int(in.unsignedOfSize(size, what));
        } else {
            in.take(size, what);
        }
    }
}

FieldType fieldType(const Descriptor& d)
{
    switch (d.code) {
    case codeInt:
    case codeUInt: return FieldType::Integer;
    case codeBool: return FieldType::Boolean;
    case codeFloat: return FieldType::Float;
    case codeString:
    case codeUnicode: return FieldType::String;
    }
    return FieldType::Other;
}

Descriptor readDescriptor(Cursor& in, int index)
{
    const QString what = QStringLiteral("da descrição do campo %1").arg(index + 1);
    Descriptor d;
    d.field.name = readName(in, what);
    d.size = in.u16(what);
    const int typeWord = in.u16(what);
    in.u16(what); // attributes (hidden, read-only, required): nothing here depends on them
    const int properties = in.u16(what);
    d.code = typeWord & typeCodeMask;
    d.varying = typeWord & varyingFlag;
    const QString owner = QStringLiteral("o campo \"%1\"").arg(d.field.name);
    // Nested tables, arrays and objects have a layout of their own that a
    // settings file never needs; without it the rows cannot be walked.
    if ((typeWord & arrayFlag) || d.code == codeAdt || d.code == codeArray || d.code == codeNested
        || d.code == codeReference)
        throw Error(QStringLiteral("%1 é de um tipo composto (código %2), que não é lido").arg(owner).arg(typeWord));
    d.field.type = fieldType(d);
    readProperties(in, properties, QStringLiteral("do campo \"%1\"").arg(d.field.name), &d);
    if (d.field.type == FieldType::String && d.field.width == 0 && !d.varying)
        d.field.width = d.size;
    const bool sizeFits = [&] {
        if (d.varying)
            return d.size == 1 || d.size == 2 || d.size == 4;
        switch (d.code) {
        case codeInt:
        case codeUInt: return d.size == 1 || d.size == 2 || d.size == 4 || d.size == 8;
        case codeBool: return d.size == 1 || d.size == 2 || d.size == 4;
        case codeFloat: return d.size == 4 || d.size == 8;
        }
        return true;
    }();
    if (!sizeFits)
        throw Error(QStringLiteral("%1 tem tamanho %2, que não é válido para o seu tipo").arg(owner).arg(d.size));
    return d;
}

// A whole number of 1, 2, 4 or 8 bytes; Number is qint64 or quint64.
template <typename Number>
Number numberOf(const QByteArray& raw)
{
    constexpr bool isSigned = std::is_signed_v<Number>;
    switch (raw.size()) {
    case 1: return std::conditional_t<isSigned, qint8, quint8>(raw[0]);
    case 2: return qFromLittleEndian<std::conditional_t<isSigned, qint16, quint16>>(raw.constData());
    case 4: return qFromLittleEndian<std::conditional_t<isSigned, qint32, quint32>>(raw.constData());
    }
    return qFromLittleEndian<Number>(raw.constData());
}

QVariant valueOf(const Descriptor& d, const QByteArray& raw)
{
    switch (d.code) {
    case codeInt: return numberOf<qint64>(raw);
    case codeUInt: {
        const quint64 number = numberOf<quint64>(raw);
        if (number > quint64(std::numeric_limits<qint64>::max()))
            throw Error(QStringLiteral("o valor do campo \"%1\" é grande demais").arg(d.field.name));
        return qint64(number);
    }
    case codeBool: return numberOf<quint64>(raw) != 0; // any value but zero is true
    case codeFloat:
        return raw.size() == 4 ? double(qFromLittleEndian<float>(raw.constData()))
                               : qFromLittleEndian<double>(raw.constData());
    case codeString: {
        const qsizetype end = raw.indexOf('\0');
        return fromWindows1252(end < 0 ? raw : raw.left(end));
    }
    case codeUnicode: return QStringDecoder(QStringDecoder::Utf16LE)(raw).data;
    }
    return raw;
}

} // namespace

Packet fromBinary(const QByteArray& bytes)
{
    Cursor in(bytes);
    const QString header = QStringLiteral("do cabeçalho");
    in.take(4, header); // signature, checked by the caller
    in.i32(header); // version words and header length: their meaning is not documented
    in.i32(header); // well enough to check them, and nothing below depends on them
    const int fieldCount = in.u16(header);
    const qint32 recordCount = in.i32(header);
    in.i32(header); // packet property bits
    const int recordsStart = in.u16(header);
    if (recordCount < 0)
        throw Error(QStringLiteral("o cabeçalho dá %1 registros").arg(recordCount));

    QList<Descriptor> descriptors;
    Packet packet;
    packet.form = Form::Binary;
    for (int i = 0; i < fieldCount; ++i) {
        descriptors << readDescriptor(in, i);
        for (const Field& earlier : std::as_const(packet.fields))
            if (earlier.name.compare(descriptors.last().field.name, Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("o campo \"%1\" aparece duas vezes").arg(earlier.name));
        packet.fields << descriptors.last().field;
    }
    readProperties(in, in.u16(QStringLiteral("das propriedades do pacote")), QStringLiteral("do pacote"), nullptr);
    // The header gives where the rows begin; should something follow the
    // properties that this reader does not know, the rows are still found.
    if (recordsStart > in.position() && recordsStart <= bytes.size())
        in.moveTo(recordsStart);

    RowCollector rows(fieldCount);
    for (qint32 r = 0; r < recordCount; ++r) {
        const QString what = QStringLiteral("do registro %1").arg(r + 1);
        const int state = in.u8(what);
        const QByteArray status = in.take((fieldCount + 3) / 4, what); // two bits a field
        Row row(fieldCount);
        QList<int> unchanged;
        for (int f = 0; f < fieldCount; ++f) {
            const int bits = (quint8(status[f / 4]) >> (f % 4 * 2)) & 3;
            if (bits & nullBit)
                continue;
            if (bits & unchangedBit) {
                unchanged << f;
                continue;
            }
            const Descriptor& d = descriptors[f];
            const qint64 length = d.varying ? in.unsignedOfSize(d.size, what) : d.size;
            row[f] = valueOf(d, in.take(length, what));
        }
        rows.add(state, row, unchanged);
    }
    packet.rows = rows.rows();
    return packet;
}

} // namespace zop::datapacket::detail
