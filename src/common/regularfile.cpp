#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zop {

namespace {

FileBytes refused(const QString& why)
{
    return {FileBytes::Status::Refused, {}, why};
}

QString tooLarge(qint64 size, qint64 maxBytes)
{
    return QStringLiteral("tem %1 bytes, mais que os %2 aceitos").arg(size).arg(maxBytes);
}

QString grew(qint64 maxBytes)
{
    return QStringLiteral("passou de %1 bytes durante a leitura").arg(maxBytes);
}

#ifdef Q_OS_UNIX

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("é uma pasta, não um arquivo");
    if (S_ISFIFO(mode))
        return QStringLiteral("é uma fila (FIFO), não um arquivo comum");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("é um dispositivo, não um arquivo comum");
    if (S_ISSOCK(mode))
        return QStringLiteral("é um soquete, não um arquivo comum");
    return QStringLiteral("não é um arquivo comum");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileBytes readPosix(const QString& fileName, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(name.constData(), &link) != 0)
            return {};
        if (error == ENOENT)
            return refused(QStringLiteral("o link aponta para um arquivo que não existe"));
        return refused(systemError(error));
    }
    // Told before opening: opening a FIFO waits for a writer.
    if (!S_ISREG(before.st_mode))
        return refused(kindOf(before.st_mode));
    if (before.st_size > maxBytes)
        return refused(tooLarge(before.st_size, maxBytes));

    // Non-blocking, in case the name was swapped for a FIFO since the check.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return refused(systemError(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return refused(systemError(errno));
    if (!S_ISREG(opened.st_mode))
        return refused(kindOf(opened.st_mode));
    if (opened.st_size > maxBytes)
        return refused(tooLarge(opened.st_size, maxBytes));

    // One byte more than allowed tells a file that grew while it was read.
    QByteArray bytes(qsizetype(opened.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                return refused(grew(maxBytes));
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, total * 2 + 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused(systemError(errno));
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return refused(grew(maxBytes));
    bytes.truncate(qsizetype(total));
    return {FileBytes::Status::Read, bytes, {}};
}

#else

// Elsewhere there are no FIFOs among files; the same checks through Qt.
FileBytes readPortable(const QString& fileName, qint64 maxBytes)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return info.isSymLink() ? refused(QStringLiteral("o link aponta para um arquivo que não existe")) : FileBytes{};
    if (info.isDir())
        return refused(QStringLiteral("é uma pasta, não um arquivo"));
    if (!info.isFile())
        return refused(QStringLiteral("não é um arquivo comum"));
    if (info.size() > maxBytes)
        return refused(tooLarge(info.size(), maxBytes));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    if (bytes.size() > maxBytes)
        return refused(grew(maxBytes));
    return {FileBytes::Status::Read, bytes, {}};
}

#endif

} // namespace

FileBytes readRegularFile(const QString& fileName, qint64 maxBytes)
{
    if (fileName.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    return readPosix(fileName, maxBytes);
#else
    return readPortable(fileName, maxBytes);
#endif
}

QString fileReadFailure(const QString& fileName, const QString& why)
{
    return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(fileName), why);
}

} // namespace zop
