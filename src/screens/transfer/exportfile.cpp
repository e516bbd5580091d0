/*
 * Turns terminal settings into the bytes of an export file and back. writeExport splits the values
 * into clear and secret groups, seals the secret ones as a single block when there is a
 * passphrase, and puts the identifying header in front. readExport goes the other way: it checks
 * the header, opens the sealed block, lays its entries over the clear ones and converts each entry
 * to its field's type. Both sides share the key names, the list of sources and the sealing
 * context, so a change to one of these affects files already exported. Problems in a file being
 * read are thrown as Error, so the caller gets either a complete result or none.
 */
#include "exportfile.h"

#include "common/certificates/sealedtext.h"
#include "common/errors.h"
#include "data/schema.h"
#include "screens/framework/binding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>

namespace zop::screens::transfer {

namespace {

// These names are part of the file format: the reader looks for the same strings, so renaming one
// makes it miss that entry in existing files.
const QString kFormat = QStringLiteral("formato");
const QString kFormatVersion = QStringLiteral("versao_formato");
const QString kProgram = QStringLiteral("programa");
const QString kWhen = QStringLiteral("exportado_em");
const QString kSecrets = QStringLiteral("segredos");

// Authenticated with the secrets, so that they open only in a file of this kind.
const QByteArray sealContext = QByteArrayLiteral("configsistema-terminal segredos v1");

// Both writer and reader walk this list, so a Source absent from it is neither written nor read.
const std::vector<Source> sources{Source::Terminal, Source::Transmission, Source::TermText};

// The column type picks the JSON type, so numbers and switches stay unquoted. A null stays an
// explicit JSON null, which keeps it distinct from a field that was not exported.
QJsonValue toJson(const Field& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    if (!field.def)
        return value.toString();
    switch (field.def->type) {
    case db::FieldType::Boolean:
        return value.toBool();
    case db::FieldType::Integer:
    case db::FieldType::AutoInc:
        return value.toLongLong();
    case db::FieldType::Float:
        return value.toDouble();
    default:
        return value.toString();
    }
}

[[noreturn]] void wrongType(const Field& field, const QString& expected)
{
    throw Error(QStringLiteral("O campo %1.%2 (\"%3\") do arquivo não tem %4; nada foi gravado.")
                    .arg(sourceKey(field.source), field.name, field.caption, expected));
}

// Reverse of toJson, but strict: a value of another JSON type is refused, not converted. Null is
// accepted for every type and becomes an invalid QVariant.
QVariant fromJson(const Field& field, const QJsonValue& json)
{
    if (json.isNull())
        return QVariant();
    // A field without a column definition is treated as a memo, so it must be text but has no
    // width limit.
    const db::FieldType type = field.def ? field.def->type : db::FieldType::Memo;
    switch (type) {
    case db::FieldType::Boolean:
        if (!json.isBool())
            wrongType(field, QStringLiteral("um valor verdadeiro ou falso"));
        return json.toBool();
    case db::FieldType::Integer:
    case db::FieldType::AutoInc: {
        const double d = json.toDouble();
        if (!json.isDouble() || std::floor(d) != d || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            wrongType(field, QStringLiteral("um número inteiro"));
        return qint64(d);
    }
    case db::FieldType::Float:
        if (!json.isDouble())
            wrongType(field, QStringLiteral("um número"));
        return json.toDouble();
    default:
        break;
    }
    if (!json.isString())
        wrongType(field, QStringLiteral("um texto"));
    const QString text = json.toString();
    if (!wellFormedText(text))
        wrongType(field, QStringLiteral("um texto válido"));
    // The width is compared with the count of UTF-16 units: for a width of 20, a text of 20 passes
    // and one of 21 is refused. A width of 0 means no check.
    if (field.def && field.def->type == db::FieldType::String && field.def->width > 0 && text.size() > field.def->width)
        throw Error(QStringLiteral("O valor do campo %1.%2 (\"%3\") do arquivo tem %4 caracteres e a coluna só tem "
                                   "%5; nada foi gravado.")
                        .arg(sourceKey(field.source), field.name, field.caption)
                        .arg(text.size())
                        .arg(field.def->width));
    return text;
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> fromBase64(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    // By default Qt skips characters that are not Base64 and decodes the rest; this flag makes
    // them a failure, so damage is reported at this step.
    auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

[[noreturn]] void notAnExport()
{
    throw Error(QStringLiteral("O arquivo não é uma exportação de configuração de terminal; nada foi gravado."));
}

const QString damagedSecrets = QStringLiteral("Os segredos do arquivo estão danificados; nada foi gravado.");

// The secret values, from their sealed form.
QJsonObject openSecrets(const QJsonValue& sealedJson, const QString& passphrase)
{
    // toObject gives an empty object for other JSON types, so the lookups are harmless and a wrong
    // type ends as damaged secrets. The algorithm names must match exactly what writeExport
    // stores.
    const QJsonObject o = sealedJson.toObject();
    if (!sealedJson.isObject() || o.value(QStringLiteral("kdf")).toString() != QLatin1String("PBKDF2-HMAC-SHA256")
        || o.value(QStringLiteral("cifra")).toString() != QLatin1String("AES-256-GCM"))
        throw Error(damagedSecrets);
    if (passphrase.isEmpty())
        throw Error(QStringLiteral("O arquivo tem segredos cifrados: informe a senha do arquivo. Nada foi gravado."));
    Sealed sealed;
    const auto salt = fromBase64(o.value(QStringLiteral("sal")));
    const auto nonce = fromBase64(o.value(QStringLiteral("nonce")));
    const auto data = fromBase64(o.value(QStringLiteral("dados")));
    const QJsonValue iterations = o.value(QStringLiteral("iteracoes"));
    if (!salt || !nonce || !data || !iterations.isDouble())
        throw Error(damagedSecrets);
    sealed.salt = *salt;
    sealed.nonce = *nonce;
    sealed.cipherText = *data;
    const double n = iterations.toDouble();
    // The limits are tested while the number is still a double, because converting one outside the
    // range of int is undefined. They also bound how much key derivation work a file can ask for.
    if (n < sealMinIterations || n > sealMaxIterations)
        throw Error(damagedSecrets);
    sealed.iterations = int(n);
    // The context must equal the one used for sealing. A wrong passphrase and altered data fail
    // the same authentication, so the message has to name both.
    const std::optional<QByteArray> plain = openWithPassphrase(sealed, passphrase, sealContext);
    if (!plain)
        throw Error(QStringLiteral("A senha do arquivo não confere (ou o arquivo foi alterado); nada foi gravado."));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*plain, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Error(damagedSecrets);
    return doc.object();
}

} // namespace

QString valueKey(const Field& field)
{
    // Column names are lowered so that lookups do not depend on their case; term file names keep
    // theirs. Column TA_formatroco of the path source gives "path.ta_formatroco".
    return sourceKey(field.source) + QLatin1Char('.')
           + (field.source == Source::TermText ? field.name : field.name.toLower());
}

QByteArray writeExport(const std::vector<Field>& fields, const ExportContents& contents, const QString& passphrase)
{
    QJsonObject root;
    std::map<Source, QJsonObject> plain;
    std::map<Source, QJsonObject> secret;
    for (const Field& f : fields) {
        const QString key = valueKey(f);
        // A field without a value in contents gets no entry at all, while one whose value is null
        // is written as null.
        if (!contents.values.contains(key))
            continue;
        (f.secret ? secret : plain)[f.source].insert(f.name, toJson(f, contents.values.value(key)));
    }
    // Indexing the map creates a missing group, so each source appears in the file even when it is
    // empty. The secret groups below are added only if they have entries.
    for (Source s : sources)
        root.insert(sourceKey(s), plain[s]);
    // The block is written whenever there is a passphrase, even if no secret field had a value.
    // Without one, the collected secrets are simply dropped.
    if (!passphrase.isEmpty()) {
        QJsonObject secrets;
        for (Source s : sources)
            if (secret.count(s))
                secrets.insert(sourceKey(s), secret[s]);
        const Sealed sealed =
            sealWithPassphrase(QJsonDocument(secrets).toJson(QJsonDocument::Compact), passphrase, sealContext);
        root.insert(kSecrets, QJsonObject{
                                  {QStringLiteral("kdf"), QStringLiteral("PBKDF2-HMAC-SHA256")},
                                  {QStringLiteral("iteracoes"), sealed.iterations},
                                  {QStringLiteral("sal"), base64(sealed.salt)},
                                  {QStringLiteral("cifra"), QStringLiteral("AES-256-GCM")},
                                  {QStringLiteral("nonce"), base64(sealed.nonce)},
                                  {QStringLiteral("dados"), base64(sealed.cipherText)},
                              });
    }
    // What the file is comes first, where a reader (and a cut file) shows it;
    // the fields follow in the order of their names.
    const QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // QJsonObject sorts its keys, so the header cannot be kept first inside root and is written by
    // hand below.
    const QJsonObject header{{kFormat, QLatin1String(formatName)},
                             {kFormatVersion, formatVersion},
                             {kProgram, contents.programVersion},
                             {kWhen, contents.when.toUTC().toString(Qt::ISODate)}};
    QByteArray out = "{\n";
    for (const QString& key : {kFormat, kFormatVersion, kProgram, kWhen}) {
        // A QJsonDocument holds only an array or an object, so the value is wrapped in an array
        // and the brackets are cut off: [1] becomes 1. Qt thus does the quoting and escaping.
        const QByteArray value = QJsonDocument(QJsonArray{header.value(key)}).toJson(QJsonDocument::Compact);
        out += "    \"" + key.toUtf8() + "\": " + value.mid(1, value.size() - 2) + ",\n";
    }
    // Drops the body's own opening brace and line break, already written above. The source groups
    // are in the body, so the header's last comma is always followed by an entry.
    return out + body.mid(2);
}

ImportedValues readExport(const QByteArray& bytes, const std::vector<Field>& fields, const QString& passphrase)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The start of an export whose end is missing.
        if (bytes.trimmed().startsWith('{') && bytes.contains(formatName))
            throw Error(QStringLiteral("O arquivo está cortado ou danificado (%1, no caractere %2); nada foi gravado.")
                            .arg(error.errorString())
                            .arg(error.offset));
        notAnExport();
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(kFormat).toString() != QLatin1String(formatName)
        || !root.value(kFormatVersion).isDouble())
        notAnExport();

    ImportedValues read;
    read.programVersion = root.value(kProgram).toString();
    read.when = root.value(kWhen).toString();
    QJsonObject secrets;
    if (root.contains(kSecrets)) {
        secrets = openSecrets(root.value(kSecrets), passphrase);
        read.withSecrets = true;
    }
    for (Source s : sources) {
        const QJsonValue group = root.value(sourceKey(s));
        // A missing group counts as empty; one that is present but not an object rejects the file.
        if (!group.isUndefined() && !group.isObject())
            notAnExport();
        QJsonObject entries = group.toObject();
        const QJsonObject sealed = secrets.value(sourceKey(s)).toObject();
        // insert replaces an entry of the same name, so the sealed value wins over a clear one.
        for (auto it = sealed.begin(); it != sealed.end(); ++it)
            entries.insert(it.key(), it.value());
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const auto f = std::find_if(fields.begin(), fields.end(), [&](const Field& field) {
                // Matches names as valueKey does: exact for term files, regardless of case for
                // columns.
                return field.source == s
                       && (s == Source::TermText ? field.name == it.key()
                                                 : field.name.compare(it.key(), Qt::CaseInsensitive) == 0);
            });
            if (f == fields.end()) {
                read.unknown << sourceKey(s) + QLatin1Char('.') + it.key();
                continue;
            }
            // A secret may only come sealed, never in clear.
            if (f->secret && !sealed.contains(it.key()))
                throw Error(QStringLiteral("O campo %1.%2 (\"%3\") é um segredo e está no arquivo sem cifra; "
                                           "nada foi gravado.")
                                .arg(sourceKey(s), f->name, f->caption));
            read.values.insert(valueKey(*f), fromJson(*f, it.value()));
        }
    }
    return read;
}

} // namespace zop::screens::transfer
