#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace zop::screens {

// A line beside one or more boxes that says what is wrong with what they
// hold. It only informs: a save never looks at it.
struct Hint {
    QStringList boxes; // edits whose texts the check reads, in this order
    const char* label; // the label that shows the problem; empty when there is none
    std::function<QString(const QStringList& texts)> problem;
    // Checked at every change of text. Otherwise checked when a box is left
    // or set by the program, for checks that ask the system (the printers).
    bool whileTyping = true;
};

// A hint stated on the row of the first box it reads; a literal, so that
// tables of rows can hold it.
struct BoxHint {
    const char* label = nullptr; // none: the row has no hint
    QString (*problem)(const QStringList& texts) = nullptr;
    bool whileTyping = true;
    const char* alsoReads = nullptr; // a second box, read after the row's own
};

// Connects each hint to its boxes and shows its current state.
void attachHints(QWidget& form, const std::vector<Hint>& hints);

} // namespace zop::screens
