#include "datapacket.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zop::datapacket {

namespace {

Error readError(const QString& fileName, const QString& reason)
{
    return Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(fileName), reason));
}

Error writeError(const QString& fileName, const QString& reason)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), reason));
}

std::filesystem::path nativePath(const QString& fileName)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

// Asks the system to put the file's bytes on the disk before it is renamed,
// so that a crash cannot leave the new name on an empty file.
QString syncToDisk(int handle)
{
#ifdef Q_OS_WIN
    if (handle >= 0 && _commit(handle) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    if (::fsync(handle) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    return {};
}

// The rename is an entry of the folder; syncing the folder makes it last.
// It has already happened, so a failure here is not the save's failure.
void syncFolder([[maybe_unused]] const QString& folder)
{
#ifndef Q_OS_WIN
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#endif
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
    const QFileInfo target(fileName);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw writeError(fileName, QStringLiteral("a pasta não existe."));
    QTemporaryFile temp(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        throw writeError(fileName, temp.errorString());
    // The new file is read by the suite's other programs as the old one was.
    const auto permissions = target.exists() ? target.permissions()
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!temp.setPermissions(permissions))
        throw writeError(fileName, temp.errorString());
    if (temp.write(bytes) != bytes.size())
        throw writeError(fileName, temp.errorString());
    // A short write may still sit in the device's buffer: only a flush that
    // succeeds means the bytes reached the system.
    if (!temp.flush())
        throw writeError(fileName, temp.errorString());
    if (const QString failure = syncToDisk(temp.handle()); !failure.isEmpty())
        throw writeError(fileName, failure);
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        throw writeError(fileName, temp.errorString());
    std::error_code failure;
    std::filesystem::rename(nativePath(temp.fileName()), nativePath(target.absoluteFilePath()), failure);
    if (failure)
        throw writeError(fileName, QString::fromLocal8Bit(failure.message()));
    temp.setAutoRemove(false); // it is the file now
    syncFolder(folder.absolutePath());
}

} // namespace zop::datapacket
