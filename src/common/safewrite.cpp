#include "safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zop {

namespace {

// The platform's own calls, kept here.
bool syncToDisk(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// The new name in the folder lasts only once the folder itself is synced
// (POSIX; Windows has no such step). Best effort: some file systems refuse.
void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

std::filesystem::path nativePath(const QString& name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

Outcome failure(const QString& fileName, const QString& why)
{
    return Outcome::failed(writeFailure(fileName, why));
}

QString temporaryName(const QString& target)
{
    const QFileInfo info(target);
    QString name;
    do {
        name = info.dir().filePath(QStringLiteral(".%1.%2.tmp")
                                       .arg(info.fileName())
                                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(name));
    return name;
}

// Writes, flushes and syncs; the reason of the first failure, "" when all went to the disk.
QString written(QFile& file, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return file.errorString();
        done += qsizetype(n);
    }
    if (!file.flush())
        return file.errorString();
    if (!syncToDisk(file.handle()))
        return QStringLiteral("os dados não puderam ser levados ao disco.");
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return {};
}

} // namespace

QString writeFailure(const QString& fileName, const QString& why)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(fileName), why);
}

Outcome writeFileSafely(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo given(fileName);
    const QString target = given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
    const QFileInfo info(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        return failure(fileName, QStringLiteral("a pasta não existe."));
    if (info.exists() && !info.isFile())
        return failure(fileName, QStringLiteral("não é um arquivo."));
    if (info.exists()) {
        // A file its owner made read-only stays as it is. Opening it to
        // append changes nothing and asks exactly the rights a write would.
        QFile probe(target);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return failure(fileName, QStringLiteral("o arquivo não permite gravação (%1).").arg(probe.errorString()));
    }

    const QString temporary = temporaryName(target);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failure(fileName, QStringLiteral("não é possível criar arquivos na pasta (%1).").arg(file.errorString()));
    if (info.exists())
        file.setPermissions(info.permissions());

    const QString why = written(file, bytes);
    if (!why.isEmpty()) {
        file.close();
        file.remove();
        return failure(fileName, why);
    }
    std::error_code error;
    std::filesystem::rename(nativePath(temporary), nativePath(target), error);
    if (error) {
        file.remove();
        return failure(fileName, QString::fromStdString(error.message()));
    }
    syncFolder(info.absolutePath());
    return Outcome::done();
}

} // namespace zop
