#include "hostilefiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zop::test {

QStringList hostileFileKinds()
{
    return {QStringLiteral("FIFO"), QStringLiteral("link to /dev/zero"), QStringLiteral("2 GB sparse file"),
            QStringLiteral("folder")};
}

HostileFile hostileFileOf(const QString& kind)
{
    const QStringList kinds = hostileFileKinds();
    return static_cast<HostileFile>(std::max<qsizetype>(0, kinds.indexOf(kind)));
}

bool makeHostileFile(const QString& fileName, HostileFile kind)
{
    const QByteArray name = QFile::encodeName(fileName);
    switch (kind) {
    case HostileFile::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case HostileFile::DevZeroLink: {
        // Tests may run as root, where a faulty write through the link would
        // replace the machine's own /dev/zero: link to a private node of the
        // same device instead.
        QByteArray target("/dev/zero");
        const QByteArray node = name + ".zero";
        if (::geteuid() == 0 && ::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
            target = node;
        return ::symlink(target.constData(), name.constData()) == 0;
    }
    case HostileFile::HugeSparse: {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30);
    }
    case HostileFile::Folder: return QDir().mkpath(fileName + QStringLiteral("/dentro"));
    }
    return false;
}

QString fingerprint(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("<missing>");
    char target[512] = {};
    if (S_ISLNK(st.st_mode))
        (void)::readlink(name.constData(), target, sizeof target - 1);
    return QStringLiteral("mode %1 inode %2 size %3 mtime %4.%5 -> %6")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec)
        .arg(QString::fromLocal8Bit(target));
}

} // namespace zop::test
