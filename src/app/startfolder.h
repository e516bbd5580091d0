#pragma once

#include <QString>
#include <QStringList>

namespace zop {

// The option of the desktop's menu entry: work in the user's own folder.
inline constexpr char personalFolderOption[] = "--pasta-pessoal";
// That folder, under the user's home.
inline constexpr char personalFolderName[] = "configsistema";

// The working folder to start in. Started from a terminal (or a shortcut
// with its own folder) the program works in its current folder; started
// from the desktop's menu, whose current folder is whatever the desktop
// chose, it works in ~/configsistema, created when missing.
QString startFolder(const QStringList& arguments, const QString& current, const QString& home);
QString startFolder(const QStringList& arguments);

} // namespace zop
