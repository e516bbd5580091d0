#pragma once

#include <QByteArray>
#include <QString>

namespace zop {

// Text for a receipt printer set to code page 850 (ESC t 2), which holds every
// letter of Portuguese. What the page cannot show, and every control
// character, becomes "?", so no text can slip a command to the printer.
QByteArray toCodePage850(const QString& text);

} // namespace zop
