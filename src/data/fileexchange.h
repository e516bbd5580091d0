#pragma once

#include <QString>

// Text files of the suite kept beside the system database: read and written
// directly in the data folder when the system database is a folder, and
// through the suite's file service when it is on a server. The route follows
// the mode of the last conectabd().

// path.dados, or "c:\zop\tr71-k\dados" when it is empty.
QString pastadados();
// The "documentos" subfolder of pastadados() as each route names it.
QString pastadocumentos();
// The file's whole text; "" when it cannot be had.
QString lerarquivotexto(const QString& folder, const QString& fileName);
// Whether the file was written.
bool gravararquivotexto(const QString& text, const QString& folder, const QString& fileName);
// One request document to the file service; its reply document.
QString enviaservidor(const QString& request);
