#pragma once

#include <QString>

// Pickers. Each goes through ui() so that screens and tests need no modal
// loop, and each restores the working folder afterwards.

// Cancel returns the current name.
QString buscaarquivo(const QString& current);
QString buscaimagem(const QString& current, const QString& filter);
// "&OK" gives the chosen folder, "ESC - Cancelar" "", the close box `current`.
QString buscapasta(const QString& current);
// The application's current printer as the printing system reports it.
QString impressoraatual();
// The chosen printer without a trailing ":"; "" when none was chosen.
QString buscaimpressora();
