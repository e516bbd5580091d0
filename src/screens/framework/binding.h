#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace zop::db {
class RecordSet;
class TableDataset;
struct TableDef;
}

namespace zop::screens {

// How a control shows a field and how its state is written back.
enum class Rule {
    Text,          // edit, multi-line text or editable list: the field's text
    BoolByText,    // check box checked when everdadeiro(field text)
    BoolByValue,   // check box checked by the boolean value (null: cleared)
    Position,      // list or radio group: item index = "0" + field text; saves the index (-1: none)
    PositionPlus1, // stored value = item index + 1 (0: none)
    PositionMinus1, // stored value = item index - 1 (-2: none)
    WholeNumber,   // edit or spin box: "0" + field text read as a whole number
    Money,         // edit: formatavalor of the value; saves valortexto of the text
    ListEntry,     // list filled by the screen: the last entry equal to the field's
                   // text ignoring case is chosen (none: no choice); saves the
                   // chosen entry's text, or the shown text when none is chosen
};

struct Binding {
    const char* control; // object name in the form
    const char* field;   // field of the bound table
    Rule rule;
};

using Bindings = std::vector<Binding>;

// A value converted from a control, ready to be set on the dataset.
struct PendingValue {
    QString field;
    QVariant value;
};

// Loads controls from a record and writes them back, by a screen's table.
class Binder {
public:
    Binder(QWidget& form, const db::TableDef& table, Bindings bindings);

    void load(const db::RecordSet& record) const;
    // Converts every control first: a bad value throws, naming the field,
    // before anything is written.
    std::vector<PendingValue> collect() const;
    // Sets collected values on a dataset already in edit mode.
    static void apply(db::TableDataset& table, const std::vector<PendingValue>& values);
    // collect(), then write().
    void save(db::TableDataset& table) const;
    // Edit, apply and post. A refused post cancels the edit, so values that
    // were never stored do not linger for the next reader or writer.
    static void write(db::TableDataset& table, const std::vector<PendingValue>& values);

    const Bindings& bindings() const { return bindings_; }
    // Names of bound controls missing from the form and of fields missing
    // from the table, for the test that checks every screen's table.
    QStringList problems() const;

private:
    QObject* control(const Binding& b) const;

    QWidget& form_;
    const db::TableDef& table_;
    Bindings bindings_;
};

// Whole number of "0" followed by the text, as the screens read integers.
qint64 wholeNumber(const QString& text);

// The entry of a list that counts as chosen: the selected one while the
// shown text is its text; otherwise the last entry equal to the shown text
// ignoring case; -1 when none.
int chosenEntry(const QComboBox& list);
// Selects the last entry equal to the text ignoring case; none when no entry is.
void chooseEntry(QComboBox& list, const QString& text);

// A multi-line control's text as its lines, each followed by CR LF ("" when
// empty), and the reverse for a text read from a file.
QString linesText(const QString& plainText);
QString plainFromLines(const QString& lines);

// Puts a text into an edit whose maximum length limits typing only: a longer
// stored text is shown whole instead of being cut.
void showText(QLineEdit& edit, const QString& text);

} // namespace zop::screens
