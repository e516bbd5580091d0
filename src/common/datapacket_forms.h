#pragma once

#include "datapacket.h"

// Shared by the readers of the two forms; not for use outside datapacket*.cpp.
namespace zop::datapacket::detail {

// The first bytes of a binary data packet.
inline constexpr char binarySignature[] = "\x96\x19\xE0\xBD";

Packet fromBinary(const QByteArray& bytes);
Packet fromXml(const QByteArray& bytes);

// Row states, as both forms store them (a bit set).
enum RowState : int {
    rowOriginal = 0x01, // the values before an edit; the edited row follows it
    rowDeleted = 0x02,
    rowInserted = 0x04,
    rowModified = 0x08,
    rowUnused = 0x20,
};

// Collects the rows in file order and keeps only the current ones: a deleted
// row is dropped, the original of an edited row is held back, and a field the
// edited row marks as not changed takes the original's value.
class RowCollector {
public:
    explicit RowCollector(int fieldCount) : fieldCount_(fieldCount) {}

    // unchanged: the fields the row does not carry because the edit left them alone.
    void add(int state, Row row, const QList<int>& unchanged);
    QList<Row> rows() const { return rows_; }

private:
    int fieldCount_;
    Row original_;
    QList<Row> rows_;
};

} // namespace zop::datapacket::detail
