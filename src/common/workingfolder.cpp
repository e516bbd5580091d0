#include "workingfolder.h"

#include <QDir>

namespace zop {

namespace {
QString& folder()
{
    static QString value = QDir::currentPath();
    return value;
}
}

QString workingFolder()
{
    return folder();
}

void setWorkingFolder(const QString& f)
{
    folder() = QDir(f).absolutePath();
    QDir::setCurrent(folder());
}

void restoreWorkingFolder()
{
    QDir::setCurrent(folder());
}

} // namespace zop
