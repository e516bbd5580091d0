#pragma once

#include <QVariant>

// What the label screens ask of the system database beyond their datasets:
// whether a layout is still stored, and layout codes that no element of a
// deleted layout carries.
namespace zop::screens::labels {

// Whether `etiquetas` holds a layout with this code (none for a null code).
bool layoutStored(const QVariant& codigo);
// Whether `etiq1` holds elements of this layout code.
bool elementsCarry(const QVariant& codigo);
// A code above every layout and every element's layout.
qint64 codeAboveAllInUse();
// Gives a stored layout another code.
void renumberLayout(const QVariant& from, qint64 to);

} // namespace zop::screens::labels
