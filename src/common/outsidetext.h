#pragma once

#include <QString>

class QLabel;

namespace zop {

// Text that comes from outside the program (certificate fields, messages of
// servers and libraries, file contents) with every control and direction
// character replaced by a visible sign: a C0 control by its Unicode
// control picture (␛), the others as <U+202E>. Line breaks stay.
QString visibleControls(const QString& text);

// Shows such a text on a label as plain text, never as markup.
void showOutsideText(QLabel& label, const QString& text);

} // namespace zop
