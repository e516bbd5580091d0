#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The client dataset's data packet: a list of typed fields and rows of values,
// as the suite's programs save a small table to a file. Both of its forms are
// read (the binary one and the XML one); the XML form is written. The layouts
// are described in docs/datapacket.md.
namespace zop::datapacket {

// What a row holds for each type: Integer a qint64, Boolean a bool, String a
// QString, Float a double. Other is any type these programs never ask for,
// kept as it came (raw bytes from the binary form, text from the XML form), so
// an unknown field never stops a file from loading.
enum class FieldType { Integer, Boolean, String, Float, Other };

struct Field {
    QString name;
    FieldType type = FieldType::Integer;
    int width = 0; // most characters of a String field; 0 for the other types

    bool operator==(const Field&) const = default;
};

// One value per field, in the packet's field order; a null QVariant is an empty field.
using Row = QVariantList;

enum class Form { Binary, Xml };

struct Packet {
    QList<Field> fields;
    QList<Row> rows; // current rows only: deleted rows and the originals of edited ones are dropped
    Form form = Form::Xml; // the form the packet was read from
};

// Reads either form, told apart by its first bytes. Throws zop::Error with
// the reason (unknown signature, file cut short, malformed XML, ...).
Packet fromBytes(const QByteArray& bytes);

// The XML form, UTF-8. Throws zop::Error for a value its field cannot hold.
QByteArray toXml(const Packet& packet);

// One record read into the fields a program expects, matched by name.
struct Record {
    QVariantList values; // one per expected field, in the expected order; null where absent
    QStringList missing; // expected fields the packet does not have (read as null)
    QStringList ignored; // packet fields nobody expects
    int extraRecords = 0; // records after the first, which are not read
    bool empty = false; // the packet holds no record at all (every value null)

    bool exact() const { return missing.isEmpty() && ignored.isEmpty() && extraRecords == 0 && !empty; }
    // What differs from the expected layout, in a sentence or two; empty when exact().
    QString notes() const;
};

// Names match without regard to case, as the platform's field lookup does, so
// fields in another order map by name. Values come back as int, bool, double
// or QString. Throws zop::Error when a field has a type the expected one cannot
// take, or an integer does not fit 32 bits.
Record readRecord(const Packet& packet, const QList<Field>& expected);

// A settings packet is a few kilobytes; a larger file is not read.
inline constexpr qint64 maxPacketFileBytes = 1024 * 1024;
// Reads the whole file when it is a regular file of at most maxBytes (see
// readRegularFile); a failure names the file and the reason.
Packet load(const QString& fileName, qint64 maxBytes = maxPacketFileBytes);

// Writes the XML form with writeAtomically().
void save(const QString& fileName, const Packet& packet);

// writeFileSafely() that throws zop::Error naming the file and the reason;
// the old file is then untouched.
void writeAtomically(const QString& fileName, const QByteArray& bytes);

} // namespace zop::datapacket
