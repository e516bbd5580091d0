#pragma once

// Special and huge files put where the program expects a small regular
// file, and a fingerprint that tells whether such a file was left as it
// was without ever reading it (reading a FIFO would block the test).

#include <QString>
#include <QStringList>

namespace zop::test {

enum class HostileFile {
    Fifo,        // a named pipe nobody writes to
    DevZeroLink, // a link to /dev/zero, endless
    HugeSparse,  // a 2 GB sparse file
    Folder,      // a folder of that name
};

// The four kinds by name, for a _data() table.
QStringList hostileFileKinds();
HostileFile hostileFileOf(const QString& kind);

// Puts such a file at fileName; false when it cannot be made.
bool makeHostileFile(const QString& fileName, HostileFile kind);

// Kind, inode, size, modification time and link target of the entry
// itself, read with lstat: equal before and after when it was left alone.
QString fingerprint(const QString& fileName);

} // namespace zop::test
