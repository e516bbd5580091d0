#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zop {

// The ANSI code page of the suite's Windows terminals, kept here so the files
// read and written on Linux are byte for byte those of the Windows programs.
QString fromWindows1252(const QByteArray& bytes);

// Throws zop::Error naming the first character the code page cannot hold,
// rather than writing a "?" in its place.
QByteArray toWindows1252(const QString& text);

// The characters of the text that the code page cannot hold, each once, in
// the order they first appear; empty when the whole text can be written.
QStringList outsideWindows1252(const QString& text);

} // namespace zop
