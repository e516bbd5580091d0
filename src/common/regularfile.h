#pragma once

#include <QByteArray>
#include <QString>

namespace zop {

// The bytes of a file, read only when it is a regular file of a sane size.
// A FIFO, a device (a link to /dev/zero), a socket or a folder is never
// opened for reading, and a file larger than the limit is never read, so
// no such file can block the program, fill its memory or be consumed.
struct FileBytes {
    enum class Status {
        Read,    // `bytes` holds the whole file
        Missing, // there is no such file (nor a link of that name)
        Refused, // `why` says why it was not read
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString why; // lower case, without the final stop: "é uma fila (FIFO)"

    bool read() const { return status == Status::Read; }
};

// Reads the whole file when it is a regular file (a link is followed) of
// at most maxBytes bytes. Never blocks on the file's kind and never reads
// more than maxBytes + 1 bytes, even from a file that grows meanwhile.
FileBytes readRegularFile(const QString& fileName, qint64 maxBytes);

// "Não foi possível ler o arquivo "<name>": <why>."
QString fileReadFailure(const QString& fileName, const QString& why);

} // namespace zop
