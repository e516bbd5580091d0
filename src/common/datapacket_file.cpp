#include "datapacket.h"

#include "errors.h"
#include "safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

Packet load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw readError(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw readError(fileName, file.errorString());
    try {
        return fromBytes(bytes);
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
