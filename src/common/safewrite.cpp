#include "safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zop {

namespace {

// The platform's own calls, kept here. The file is open and flushed.
bool syncToDisk(const QFile& file)
{
#ifdef Q_OS_WIN
    // QFile gives no Windows handle; the file's buffers are the system's,
    // so a second handle flushes them as well.
    const QString name = QDir::toNativeSeparators(file.fileName());
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(name.utf16()), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(h);
    CloseHandle(h);
    return flushed;
#else
    return ::fsync(file.handle()) == 0;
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

// Puts the new file in the old one's place in one step; "" or the reason.
QString replaced(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return QString::fromLocal8Bit(std::system_category().message(int(GetLastError())).c_str());
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::generic_category().message(errno).c_str());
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

// Every byte written; the reason of a failure, "" when all were.
QString writtenWhole(QFile& file, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return file.errorString();
        done += qsizetype(n);
    }
    return {};
}

// Flushed and synced; the reason of a failure, "" when all went to the disk.
QString onDisk(QFile& file)
{
    if (!file.flush())
        return file.errorString();
    if (!syncToDisk(file))
        return QStringLiteral("os dados não puderam ser levados ao disco.");
    return {};
}

// Writes, flushes, syncs and closes; the reason of the first failure, "" when all went to the disk.
QString written(QFile& file, const QByteArray& bytes)
{
    QString why = writtenWhole(file, bytes);
    if (why.isEmpty())
        why = onDisk(file);
    if (!why.isEmpty())
        return why;
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

// The file's bytes replaced in place, cut to length, flushed and synced; "" or the reason.
QString overwritten(QFile& file, const QByteArray& bytes)
{
    if (!file.seek(0))
        return file.errorString();
    QString why = writtenWhole(file, bytes);
    if (why.isEmpty() && !file.resize(bytes.size()))
        why = file.errorString();
    return why.isEmpty() ? onDisk(file) : why;
}

// A folder where no new file can be made, holding a file that may be
// written: the file itself takes the bytes. Should that fail half way (a
// full disk), its old bytes go back, which fit where they were.
Outcome rewrittenInPlace(const QString& fileName, const QString& target, const QByteArray& bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return failure(fileName, QStringLiteral("o arquivo não permite gravação (%1).").arg(file.errorString()));
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(fileName, file.errorString());
    const QString why = overwritten(file, bytes);
    if (why.isEmpty()) {
        file.close();
        return Outcome::done();
    }
    overwritten(file, old);
    return failure(fileName, why);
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (info.exists())
            return rewrittenInPlace(fileName, target, bytes);
        return failure(fileName, QStringLiteral("não é possível criar arquivos na pasta (%1).").arg(file.errorString()));
    }
    if (info.exists())
        file.setPermissions(info.permissions());

    const QString why = written(file, bytes);
    if (!why.isEmpty()) {
        file.close();
        file.remove();
        return failure(fileName, why);
    }
    const QString notReplaced = replaced(temporary, target);
    if (!notReplaced.isEmpty()) {
        file.remove();
        return failure(fileName, notReplaced);
    }
    syncFolder(info.absolutePath());
    return Outcome::done();
}

} // namespace zop
