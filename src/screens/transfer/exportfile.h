#pragma once

#include "transferfields.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

// The export file: UTF-8 JSON that a person can read and compare, one entry
// per field by its column name, grouped by where the field is kept. Secrets
// are only there sealed with a passphrase, never in clear.
namespace zop::screens::transfer {

inline constexpr const char* formatName = "configsistema-terminal";
inline constexpr int formatVersion = 1;

// "path.<column>" (column in lower case), "confnf.<column>", "termos.<file>".
QString valueKey(const Field& field);

struct ExportContents {
    QHash<QString, QVariant> values; // by valueKey; null values too
    QString programVersion;
    QDateTime when;
};

// The file's bytes. Without a passphrase the secret fields are left out.
QByteArray writeExport(const std::vector<Field>& fields, const ExportContents& contents, const QString& passphrase);

struct ImportedValues {
    QHash<QString, QVariant> values; // by valueKey, of each field's type
    QStringList unknown;             // "path.X" of fields no screen here shows, ignored
    QString programVersion;
    QString when;
    bool withSecrets = false;
};

// Reads a file, checking everything before anything is used: a file that
// is not an export, is cut, holds a value of the wrong type or one wider
// than its column, or whose secrets the passphrase does not open throws
// zop::Error saying which. Fields of a newer version are listed, not read.
ImportedValues readExport(const QByteArray& bytes, const std::vector<Field>& fields, const QString& passphrase);

} // namespace zop::screens::transfer
