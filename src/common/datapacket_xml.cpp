// Reader and writer of the XML form. Layout: docs/datapacket.md.

#include "datapacket_forms.h"
#include "errors.h"
#include "windows1252.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace zop::datapacket {

namespace {

struct TypeName {
    const char* xml;
    FieldType type;
};

// Types read by their fieldtype attribute; any other name reads as Other.
// The first name of each type is the one written.
constexpr TypeName typeNames[] = {
    {"i4", FieldType::Integer},     {"i2", FieldType::Integer},  {"i1", FieldType::Integer},
    {"i8", FieldType::Integer},     {"ui4", FieldType::Integer}, {"ui2", FieldType::Integer},
    {"ui1", FieldType::Integer},    {"ui8", FieldType::Integer}, {"boolean", FieldType::Boolean},
    {"string", FieldType::String},  {"string.uni", FieldType::String}, {"r8", FieldType::Float},
    {"r4", FieldType::Float},
};

FieldType typeOf(QStringView xmlName)
{
    for (const TypeName& t : typeNames)
        if (xmlName == QLatin1StringView(t.xml))
            return t.type;
    return FieldType::Other;
}

QLatin1StringView xmlNameOf(const Field& field)
{
    for (const TypeName& t : typeNames)
        if (t.type == field.type)
            return QLatin1StringView(t.xml);
    throw Error(QStringLiteral("o campo \"%1\" é de um tipo que não é gravado").arg(field.name));
}

QString strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw Error(QStringLiteral("o XML se declara UTF-8, mas tem bytes que não são UTF-8"));
    return text;
}

QByteArray declaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"));
    const auto match = declaration.match(QString::fromLatin1(bytes.left(256)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// The platform writes its plain XML form in the terminal's ANSI code page with
// no encoding named, so text that is not UTF-8 is read as Windows-1252.
QString decoded(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return strictUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    const QByteArray encoding = declaredEncoding(bytes);
    if (encoding.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        return utf8.hasError() ? fromWindows1252(bytes) : text;
    }
    if (encoding == "utf-8" || encoding == "utf8")
        return strictUtf8(bytes);
    static const QByteArrayList ansi = {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "us-ascii", "ascii"};
    if (ansi.contains(encoding))
        return fromWindows1252(bytes);
    QStringDecoder other(encoding.constData());
    if (!other.isValid())
        throw Error(QStringLiteral("o XML usa a codificação \"%1\", que não é lida").arg(QString::fromLatin1(encoding)));
    return other(bytes);
}

Error malformed(const QXmlStreamReader& xml)
{
    return Error(QStringLiteral("XML mal formado na linha %1, coluna %2: %3")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString()));
}

void readFields(QXmlStreamReader& xml, Packet& packet)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != u"FIELD") {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        Field field;
        field.name = attributes.value(QLatin1StringView("attrname")).toString();
        if (field.name.isEmpty())
            throw Error(QStringLiteral("um campo do XML não tem nome (atributo attrname) na linha %1").arg(xml.lineNumber()));
        for (const Field& earlier : std::as_const(packet.fields))
            if (earlier.name.compare(field.name, Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("o campo \"%1\" aparece duas vezes").arg(field.name));
        field.type = typeOf(attributes.value(QLatin1StringView("fieldtype")));
        if (field.type == FieldType::String)
            field.width = attributes.value(QLatin1StringView("WIDTH")).toInt();
        packet.fields << field;
        xml.skipCurrentElement(); // a nested table describes its own fields inside
    }
}

void readMetadata(QXmlStreamReader& xml, Packet& packet)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"FIELDS")
            readFields(xml, packet);
        else
            xml.skipCurrentElement(); // PARAMS: the change log and other packet properties
    }
}

QVariant valueOf(const Field& field, const QString& text)
{
    bool ok = true;
    QVariant value;
    switch (field.type) {
    case FieldType::Integer: value = text.trimmed().toLongLong(&ok); break;
    case FieldType::Boolean:
        ok = text.compare(u"TRUE", Qt::CaseInsensitive) == 0 || text.compare(u"FALSE", Qt::CaseInsensitive) == 0;
        value = text.compare(u"TRUE", Qt::CaseInsensitive) == 0;
        break;
    case FieldType::Float: value = QLocale::c().toDouble(text.trimmed(), &ok); break;
    case FieldType::String:
    case FieldType::Other: value = text; break;
    }
    if (!ok)
        throw Error(QStringLiteral("o valor \"%1\" do campo \"%2\" não é %3")
                        .arg(text, field.name,
                             field.type == FieldType::Integer ? QStringLiteral("um número inteiro")
                             : field.type == FieldType::Boolean ? QStringLiteral("TRUE nem FALSE")
                                                                : QStringLiteral("um número")));
    return value;
}

void readRows(QXmlStreamReader& xml, Packet& packet)
{
    detail::RowCollector rows(int(packet.fields.size()));
    while (xml.readNextStartElement()) {
        if (xml.name() != u"ROW") {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const int state = attributes.value(QLatin1StringView("RowState")).toInt();
        Row row(packet.fields.size());
        QList<int> unchanged;
        for (int f = 0; f < packet.fields.size(); ++f) {
            const Field& field = packet.fields[f];
            if (attributes.hasAttribute(field.name))
                row[f] = valueOf(field, attributes.value(field.name).toString());
            else if (state & detail::rowModified)
                unchanged << f; // an edited row carries only what the edit changed
        }
        rows.add(state, row, unchanged);
        xml.skipCurrentElement();
    }
    packet.rows = rows.rows();
}

QString textOf(const QVariant& value, const Field& field)
{
    switch (field.type) {
    case FieldType::Integer: {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw Error(QStringLiteral("o valor \"%1\" não cabe no campo inteiro \"%2\"").arg(value.toString(), field.name));
        return QString::number(number);
    }
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::String: {
        const QString text = value.toString();
        if (field.width > 0 && text.size() > field.width)
            throw Error(QStringLiteral("o texto do campo \"%1\" passa de %2 caracteres").arg(field.name).arg(field.width));
        return text;
    }
    case FieldType::Other: break;
    }
    throw Error(QStringLiteral("o campo \"%1\" é de um tipo que não é gravado").arg(field.name));
}

} // namespace

Packet detail::fromXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(decoded(bytes));
    if (!xml.readNextStartElement())
        throw xml.hasError() ? malformed(xml) : Error(QStringLiteral("o XML não tem nenhum elemento"));
    if (xml.name() != u"DATAPACKET")
        throw Error(QStringLiteral("o XML não é um pacote de dados: o elemento principal é <%1>, não <DATAPACKET>")
                        .arg(xml.name()));
    Packet packet;
    packet.form = Form::Xml;
    bool described = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"METADATA") {
            readMetadata(xml, packet);
            described = true;
        } else if (xml.name() == u"ROWDATA") {
            if (!described)
                throw Error(QStringLiteral("o pacote traz as linhas (<ROWDATA>) antes de descrever os campos"));
            readRows(xml, packet);
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext(); // whatever follows the packet must still be well formed
    if (xml.hasError())
        throw malformed(xml);
    if (!described || packet.fields.isEmpty())
        throw Error(QStringLiteral("o pacote não descreve seus campos (<METADATA><FIELDS>)"));
    return packet;
}

QByteArray toXml(const Packet& packet)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const Field& field : packet.fields) {
        // The name is also an attribute of every row.
        if (!plainName.match(field.name).hasMatch() || field.name == u"RowState")
            throw Error(QStringLiteral("\"%1\" não serve de nome de campo").arg(field.name));
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), field.name);
        xml.writeAttribute(QStringLiteral("fieldtype"), xmlNameOf(field));
        if (field.type == FieldType::String)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(field.width));
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const Row& row : packet.rows) {
        if (row.size() != packet.fields.size())
            throw Error(QStringLiteral("uma linha tem %1 valores para %2 campos").arg(row.size()).arg(packet.fields.size()));
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (qsizetype f = 0; f < row.size(); ++f)
            if (!row[f].isNull())
                xml.writeAttribute(packet.fields[f].name, textOf(row[f], packet.fields[f]));
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return out;
}

} // namespace zop::datapacket
