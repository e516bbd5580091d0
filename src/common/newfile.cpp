#include "newfile.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zop {

bool createFileOnce(const QString& fileName, QFileDevice::Permissions permissions)
{
    QFile f(fileName);
    // NewOnly fails on an existing file, so the mode is only ever set here.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)) {
        // The process's umask may have taken bits away.
        const bool moded = f.setPermissions(permissions);
        const QString why = f.errorString();
        f.close();
        if (!moded)
            throw Error(QStringLiteral("Não foi possível ajustar as permissões de %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), why));
        return true;
    }
    if (QFileInfo::exists(fileName))
        return false;
    throw Error(QStringLiteral("Não foi possível criar %1: %2").arg(QDir::toNativeSeparators(fileName), f.errorString()));
}

} // namespace zop
