#include "datapacket.h"

#include "errors.h"
#include "regularfile.h"
#include "safewrite.h"

#include <QDir>

namespace zop::datapacket {

namespace {

Error readError(const QString& fileName, const QString& reason)
{
    return Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(fileName), reason));
}

Error writeError(const QString& fileName, const QString& reason)
{
    return Error(writeFailure(fileName, reason));
}

} // namespace

Packet load(const QString& fileName, qint64 maxBytes)
{
    const FileBytes file = readRegularFile(fileName, maxBytes);
    if (file.status == FileBytes::Status::Missing)
        throw readError(fileName, QStringLiteral("o arquivo não existe"));
    if (!file.read())
        throw readError(fileName, file.why);
    try {
        return fromBytes(file.bytes);
    } catch (const Error& e) {
        throw readError(fileName, e.text());
    }
}

void save(const QString& fileName, const Packet& packet)
{
    QByteArray bytes;
    try {
        bytes = toXml(packet);
    } catch (const Error& e) {
        throw writeError(fileName, e.text() + u'.');
    }
    writeAtomically(fileName, bytes);
}

void writeAtomically(const QString& fileName, const QByteArray& bytes)
{
    if (const Outcome written = writeFileSafely(fileName, bytes); !written.ok)
        throw Error(written.reason);
}

} // namespace zop::datapacket
