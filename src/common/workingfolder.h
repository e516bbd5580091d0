#pragma once

#include <QString>

namespace zop {

// The process's current folder at start. It holds the local database, its
// "temp" subfolder and the settings files; pickers restore it after their
// dialogs so that a chosen folder never moves the local database.
QString workingFolder();
void setWorkingFolder(const QString& folder); // also makes it current
void restoreWorkingFolder();

} // namespace zop
