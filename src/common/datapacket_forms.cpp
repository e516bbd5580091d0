// Which of the two forms a packet's bytes are in, and what both readers share.
#include "datapacket_forms.h"

#include "errors.h"

namespace zop::datapacket {

namespace {

// A UTF-8 or UTF-16 byte-order mark, or blanks, may come before the XML declaration.
bool looksLikeXml(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes[at]))
        ++at;
    return at < bytes.size() && bytes[at] == '<';
}

} // namespace

Packet fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw Error(QStringLiteral("o arquivo está vazio"));
    if (bytes.startsWith(QByteArrayView(detail::binarySignature, 4)))
        return detail::fromBinary(bytes);
    if (looksLikeXml(bytes))
        return detail::fromXml(bytes);
    if (bytes.size() < 4)
        throw Error(QStringLiteral("arquivo curto (%1 bytes): não é um pacote de dados").arg(bytes.size()));
    throw Error(QStringLiteral("assinatura desconhecida: o arquivo não é um pacote de dados"));
}

void detail::RowCollector::add(int state, Row row, const QList<int>& unchanged)
{
    if (state & (rowDeleted | rowUnused)) {
        original_.clear();
        return;
    }
    if (state & rowOriginal) {
        original_ = row;
        return;
    }
    row.resize(fieldCount_);
    for (int field : unchanged)
        row[field] = original_.value(field);
    original_.clear();
    rows_.append(row);
}

} // namespace zop::datapacket
