#pragma once

#include <QString>

// Writes the text exactly as given in Windows-1252, replacing the file
// atomically. Throws zop::Error on any failure (missing folder, no right).
bool gravatexto(const QString& text, const QString& fileName);
// The file's lines each followed by CR LF; empty when the file is missing.
// UTF-8 or UTF-16 when the file starts with their byte-order mark, else Windows-1252.
QString letexto(const QString& fileName);
// Size in bytes; -1 when the file is missing.
qint64 tamanhoarquivo(const QString& fileName);
