#pragma once

#include "outcome.h"

#include <QString>

// Writes the text exactly as given in Windows-1252 through
// zop::writeFileSafely(), so a failure leaves the old file whole. Throws
// zop::Error on any failure (missing folder, no right, full disk, a
// character the code page cannot hold).
bool gravatexto(const QString& text, const QString& fileName);
// The file's lines each followed by CR LF; empty when the file is missing.
// UTF-8 or UTF-16 when the file starts with their byte-order mark, else
// Windows-1252. Throws zop::Error when the file is there but cannot be read.
QString letexto(const QString& fileName);
// Size in bytes; -1 when the file is missing.
qint64 tamanhoarquivo(const QString& fileName);

namespace zop {
// gravatexto() without the throw: the reason when it fails.
Outcome writeTextFile(const QString& text, const QString& fileName);
// The most a text file is read to when the caller names no limit: the
// program's text files are settings and term texts of a few kilobytes.
inline constexpr qint64 maxTextFileBytes = 16 * 1024 * 1024;
// letexto() that tells failure apart: a missing file is an empty text; a
// file that cannot be read, is no regular file (a FIFO, a device, a folder)
// or is larger than maxBytes (maxTextFileBytes when negative) is a failure
// with its reason, and nothing is read from it.
TextRead readTextLines(const QString& fileName, qint64 maxBytes = -1);
}
