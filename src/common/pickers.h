#pragma once

#include <QString>
#include <optional>

class QWidget;

// Pickers. Each goes through ui() so that screens and tests need no modal
// loop, and each restores the working folder afterwards.

// Cancel returns the current name. The filter is "Description|*.a;*.b".
QString buscaarquivo(const QString& current, const QString& filter = {});
QString buscaimagem(const QString& current, const QString& filter);
// "&OK" gives the chosen folder, "ESC - Cancelar" "", the close box `current`.
QString buscapasta(const QString& current);
// The application's current printer as the printing system reports it.
QString impressoraatual();
// The chosen printer without a trailing ":"; "" when none was chosen.
QString buscaimpressora();
// The chooser of personal certificates in the NSS database in `folder`:
// the chosen serial number, "" when backed out, nullopt when the store
// could not be read (the chooser has said why).
std::optional<QString> buscacertificado(const QString& folder, const QString& current, QWidget* parent = nullptr);
