/*
 * Keeps a one-record set of transmission options in memory and in an XML data packet. The
 * constructor starts from the defaults, then load() writes them when there is no file, or reads
 * the file over them. A file that can't be read, or that differs from the layout, sets keptAside_,
 * which makes the next write() rename it before saving. Problems met while loading become a notice
 * for takeNotice() instead of an exception.
 */
#include "transmissionsettings.h"

#include "common/datapacket.h"
#include "common/errors.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace zop {

namespace {

using db::FieldType;

// The order matters: packet fields, row values and the values read back are matched by position in
// this list. A new field also needs an entry in defaultSet(), and the notice in load() spells out
// the count of eleven.
const db::TableDef layout{"confnf", db::Scope::File, {
    {"AguardarConsultaRet", FieldType::Integer},
    {"AjustaAguardaConsultaRet", FieldType::Boolean},
    {"IntervaloTentativas", FieldType::Integer},
    {"Tentativas", FieldType::Integer},
    {"TimeOut", FieldType::Integer},
    {"SSLCryptLib", FieldType::Integer},
    {"SSLHttpLib", FieldType::Integer},
    {"SSLLib", FieldType::Integer},
    {"SSLXmlSignLib", FieldType::Integer},
    {"retentativas", FieldType::Integer},
    {"NFCE_NFE_TLS_Protocolo", FieldType::Integer},
}};

struct DefaultValue {
    const char* field;
    QVariant value;
};

// Applied by name, so the order here is free, but each name has to exist in the layout.
const std::vector<DefaultValue>& defaultSet()
{
    static const std::vector<DefaultValue> set{
        {"AguardarConsultaRet", 0},
        {"AjustaAguardaConsultaRet", false},
        {"IntervaloTentativas", 1000},
        {"Tentativas", 5},
        {"TimeOut", 10000},
        {"SSLCryptLib", 2},   // cryCapicom
        {"SSLHttpLib", 4},    // httpIndy
        {"SSLLib", 3},        // CAPICOM through the platform's SOAP library
        {"SSLXmlSignLib", 3}, // xsMsXmlCapicom
        {"retentativas", 3},
        {"NFCE_NFE_TLS_Protocolo", 4}, // LT_TLSv1_1
    };
    return set;
}

// Whatever is not Boolean is declared Integer, so a layout field of another type needs its own
// mapping here.
QList<datapacket::Field> packetFields()
{
    QList<datapacket::Field> fields;
    for (const db::FieldDef& f : layout.fields)
        fields.append({QLatin1String(f.name), f.type == FieldType::Boolean ? datapacket::FieldType::Boolean
                                                                            : datapacket::FieldType::Integer});
    return fields;
}

// Walks the layout as packetFields() does, so each value lands under its own field.
datapacket::Packet packetOf(const db::MemoryRecord& record)
{
    datapacket::Packet packet;
    packet.fields = packetFields();
    datapacket::Row row;
    for (const db::FieldDef& f : layout.fields)
        row << record.fieldValue(QLatin1String(f.name));
    packet.rows << row;
    return packet;
}

bool renameEntry(const QString& from, const QString& to)
{
    return QDir().rename(from, to);
}

} // namespace

const db::TableDef& transmissionLayout()
{
    return layout;
}

db::MemoryRecord transmissionDefaults(TlsProtocol tls)
{
    db::MemoryRecord record(layout);
    for (const DefaultValue& d : defaultSet())
        record.setValue(QLatin1String(d.field), d.value);
    // The full set is applied first and then the protocol goes from 4 to null; the other ten
    // fields are the same in both variants.
    if (tls == TlsProtocol::Empty)
        record.setValue(QStringLiteral("NFCE_NFE_TLS_Protocolo"), QVariant());
    return record;
}

QString TransmissionSettings::fileNameIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("confnf.xml"));
}

// The record holds the defaults before load() runs, so it is usable however loading ends.
TransmissionSettings::TransmissionSettings(const QString& folder)
    : file_(fileNameIn(folder)), record_(transmissionDefaults(TlsProtocol::Default))
{
    load();
}

void TransmissionSettings::load()
{
    const QString shown = QDir::toNativeSeparators(file_);
    // exists() is false for a link whose target is missing. The second test sends such a link on
    // to the reading step, so it is not taken for an absent file and written over.
    if (!QFileInfo(file_).exists() && !QFileInfo(file_).isSymLink()) {
        try {
            write(record_);
        } catch (const Error& e) {
            notice_ = QStringLiteral("%1\nA configuração de transmissão usa os valores padrão, "
                                     "que serão gravados ao salvar !")
                          .arg(e.text());
        }
        return;
    }
    try {
        const datapacket::Record read = datapacket::readRecord(datapacket::load(file_), packetFields());
        // Filled apart and assigned when complete, so an error on the way leaves the defaults in
        // record_ and not a mixture.
        db::MemoryRecord loaded(layout);
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            loaded.setValue(QLatin1String(layout.fields[i].name), read.values.value(qsizetype(i)));
        record_ = loaded;
        // The values that were read are still used; just the file's fate changes.
        if (!read.exact()) {
            // It may hold values the screen never shows: kept, as an unreadable one is.
            keptAside_ = true;
            notice_ = QStringLiteral("O arquivo de configuração de transmissão \"%1\" difere do esperado. %2 "
                                     "Ao salvar, ele será renomeado para \"%3\" e gravado com os onze campos "
                                     "da configuração !")
                          .arg(shown, read.notes(), QDir::toNativeSeparators(asideName()));
        }
    } catch (const Error& e) {
        // Kept as it is: it may be another program's, or the operator's to rescue.
        unreadable_ = true;
        keptAside_ = true;
        QString reason = e.text();
        // Some messages already name the file; the others are wrapped so that the operator learns
        // which one it was.
        if (!reason.contains(shown))
            reason = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(shown, reason);
        notice_ = QStringLiteral("%1\nA configuração de transmissão usa os valores padrão. O arquivo foi mantido e, "
                                 "ao salvar, será renomeado para \"%2\" !")
                      .arg(reason, QDir::toNativeSeparators(asideName()));
    }
}

// Finds the first free name: "confnf.xml.ilegivel", then "-2", "-3" and so on. Dangling links
// count as taken. The name is worked out anew at each call, so the one in a notice can differ from
// the one write() uses if files appeared in between.
QString TransmissionSettings::asideName() const
{
    const QString base = file_ + QStringLiteral(".ilegivel");
    QString name = base;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    return name;
}

// Saves the record it is given and leaves record_ alone, even when the two differ.
void TransmissionSettings::write(const db::MemoryRecord& record)
{
    QString aside;
    // Looks at the disk again, since the file may have gone since start-up; aside then stays empty
    // and there is nothing to put back.
    if (keptAside_ && (QFileInfo(file_).exists() || QFileInfo(file_).isSymLink())) {
        aside = asideName();
        if (!renameEntry(file_, aside))
            throw Error(QStringLiteral("Não foi possível renomear o arquivo \"%1\" para \"%2\"; "
                                       "a configuração de transmissão não foi gravada.")
                            .arg(QDir::toNativeSeparators(file_), QDir::toNativeSeparators(aside)));
    }
    try {
        datapacket::save(file_, packetOf(record));
    } catch (...) {
        // The unreadable file goes back, so nothing has changed on disk.
        if (!aside.isEmpty())
            renameEntry(aside, file_);
        throw;
    }
    // Cleared after a successful save only, so a retry after a failure still moves the old file
    // aside.
    unreadable_ = false;
    keptAside_ = false;
}

QString TransmissionSettings::takeNotice()
{
    return std::exchange(notice_, QString());
}

} // namespace zop
