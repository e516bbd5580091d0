/*
 * Moves a terminal's settings through a file, in both directions, over one list of fields that
 * come from three sources: the `path` record, the transmission record and the term text files.
 * Export reads each field's stored value into a map by key and writes it out sealed or without
 * secrets. Import works in two steps: the constructor reads the file and keeps only the fields
 * that differ, and apply() later writes those the caller picks. Both steps share the change list
 * and the two stores, so apply() works from the comparison made at construction.
 */
#include "terminaltransfer.h"

#include "common/errors.h"
#include "common/newfile.h"
#include "common/regularfile.h"
#include "common/safewrite.h"
#include "data/dm.h"
#include "data/dmacbr.h"
#include "data/fileexchange.h"
#include "data/values.h"
#include "screens/framework/save.h"
#include "version.h"

#include <QFile>

namespace zop::screens::transfer {

namespace {

// An export holds a few hundred short fields and two term texts.
constexpr qint64 maxExportBytes = 16 * 1024 * 1024;

TransmissionSettings& transmission()
{
    return dmacbr().tblconf_nf();
}

// Needs a field with a `def`, so callers handle term texts before coming here.
QVariant storedValue(const Field& field)
{
    // Both arms are cast to the common base because the conditional needs one type for its result.
    const db::RecordView& record = field.source == Source::Transmission
                                       ? static_cast<const db::RecordView&>(transmission().record())
                                       : static_cast<const db::RecordView&>(dm().tblpath);
    return db::normalized(record.fieldValue(field.name), field.def->type);
}

// What a term text holds now; none when it could not be read.
std::optional<QString> storedText(const QString& fileName, QStringList& notes)
{
    const TextRead read = readSharedText(pastadocumentos(), fileName);
    if (read.ok)
        return read.text;
    notes << QStringLiteral("%1: %2").arg(fileName, read.reason);
    return std::nullopt;
}

// Gives both sides of a comparison the same textual form, so values that differ only in
// representation do not count as a change. A term text has no `def` and is compared as it is.
QString comparable(const Field& field, const QVariant& value)
{
    if (!field.def)
        return value.toString();
    return db::valueText(db::normalized(value, field.def->type), field.def->type);
}

void openPath()
{
    if (!dm().tblpath.isOpen())
        dm().tblpath.open();
}

} // namespace

QString shownValue(const Field& field, const QVariant& value)
{
    const QString text = comparable(field, value);
    // Two different secrets look the same here, "•••" on both sides; only an empty one can be told
    // apart.
    if (field.secret)
        return text.isEmpty() ? QString() : QStringLiteral("•••");
    // A null boolean is not shown as "Não": it falls through to its plain text.
    if (field.def && field.def->type == db::FieldType::Boolean && value.isValid() && !value.isNull())
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    return text;
}

QStringList exportTerminal(const QString& fileName, const QString& passphrase, bool termTexts)
{
    const std::vector<Field> fields = terminalFields();
    // Closed first because openPath() does nothing on an open table, and the export would then use
    // the record already loaded.
    dm().tblpath.close();
    openPath();
    ExportContents contents;
    contents.programVersion = QLatin1String(version::text);
    contents.when = QDateTime::currentDateTimeUtc();
    QStringList notes;
    for (const Field& f : fields) {
        if (f.source == Source::TermText) {
            if (!termTexts)
                continue;
            if (const std::optional<QString> text = storedText(f.name, notes))
                contents.values.insert(valueKey(f), *text);
        } else {
            contents.values.insert(valueKey(f), storedValue(f));
        }
    }
    const QByteArray bytes = writeExport(fields, contents, passphrase);
    // Owner-only before the first byte: sealed or not, it describes the shop.
    const bool created = createFileOnce(fileName, ownerOnly);
    // A file that was already there keeps its old permissions unless they are narrowed here.
    if (!created)
        QFile::setPermissions(fileName, ownerOnly);
    const Outcome written = writeFileSafely(fileName, bytes);
    if (!written.ok) {
        // Only a file created by this call is removed; one that existed before is left in place.
        if (created)
            QFile::remove(fileName);
        throw Error(written.reason);
    }
    return notes;
}

TerminalImport::TerminalImport(const QString& fileName, const QString& passphrase, bool termTexts)
    : fields_(terminalFields()),
      path_(dm().tblpath),
      transmission_(transmission().record(), [](const db::MemoryRecord& next) { transmission().write(next); })
{
    const FileBytes file = readRegularFile(fileName, maxExportBytes);
    if (file.status == FileBytes::Status::Missing)
        throw Error(fileReadFailure(fileName, QStringLiteral("o arquivo não existe")));
    if (!file.read())
        throw Error(fileReadFailure(fileName, file.why));
    // Parsed before `path_` is reopened, so a bad file or passphrase ends the import before any
    // comparison.
    read_ = readExport(file.bytes, fields_, passphrase);

    path_.reopen();
    QStringList pathFields;
    for (const Field& f : fields_) {
        // Collected ahead of the checks below, so noteLoaded() covers every `path` field, even
        // those the file lacks or that are equal.
        if (f.source == Source::Terminal)
            pathFields << f.name;
        const QString key = valueKey(f);
        // A field absent from the file is skipped, not treated as empty, so it can never blank a
        // stored value.
        if (!read_.values.contains(key))
            continue;
        QVariant current;
        if (f.source == Source::TermText) {
            if (!termTexts)
                continue;
            const std::optional<QString> text = storedText(f.name, notes_);
            if (!text)
                continue; // what could not be read is not written over
            current = *text;
        } else {
            current = storedValue(f);
        }
        const QVariant imported = read_.values.value(key);
        if (comparable(f, current) == comparable(f, imported))
            continue;
        changes_.push_back({f, current, imported, shownValue(f, current), shownValue(f, imported)});
    }
    // The values compared are those another terminal's change is judged by.
    path_.noteLoaded(pathFields);
}

std::vector<Change> TerminalImport::apply(const std::function<bool(const Change&)>& chosen)
{
    std::vector<Change> written;
    std::vector<PendingValue> pathValues;
    std::vector<PendingValue> transmissionValues;
    // Points into `changes_`, which stays unaltered during this call.
    std::vector<const Change*> texts;
    for (const Change& c : changes_) {
        if (!chosen(c))
            continue;
        written.push_back(c);
        switch (c.field.source) {
        case Source::Terminal:
            pathValues.push_back({c.field.name, c.imported});
            break;
        case Source::Transmission:
            transmissionValues.push_back({c.field.name, c.imported});
            break;
        case Source::TermText:
            texts.push_back(&c);
            break;
        }
    }
    StoreWrites writes;
    if (!pathValues.empty())
        writes.emplace_back(&path_, pathValues);
    // Last inside the transaction: a file that cannot be written rolls the record back.
    if (!transmissionValues.empty())
        writes.emplace_back(&transmission_, transmissionValues);
    // The transaction is on the database of `path_` even when only transmission values were
    // chosen. With only term texts chosen, none is opened.
    if (!writes.empty())
        writeInOrder({{writes, path_.database()}});
    // Term texts come after the transaction and cannot be rolled back with it. One failure does
    // not stop the rest: with two texts chosen and the first failing, the second is still written,
    // then the error names the first.
    QStringList failed;
    for (const Change* c : texts) {
        const Outcome out = writeSharedText(c->imported.toString(), pastadocumentos(), c->field.name);
        if (!out.ok)
            failed << QStringLiteral("%1: %2").arg(c->field.name, out.reason);
    }
    if (!failed.isEmpty())
        throw Error(QStringLiteral("Os campos foram gravados, mas não os termos: %1").arg(failed.join(QStringLiteral("; "))));
    return written;
}

} // namespace zop::screens::transfer
