#include "startfolder.h"

#include <QDir>

namespace zop {

QString startFolder(const QStringList& arguments, const QString& current, const QString& home)
{
    if (!arguments.mid(1).contains(QLatin1String(personalFolderOption)))
        return current;
    const QString folder = QDir(home).filePath(QLatin1String(personalFolderName));
    // A folder that cannot be made is left to the data module, whose error
    // names the database it could not open there.
    QDir().mkpath(folder);
    return folder;
}

QString startFolder(const QStringList& arguments)
{
    return startFolder(arguments, QDir::currentPath(), QDir::homePath());
}

} // namespace zop
