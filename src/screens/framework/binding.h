#pragma once

#include <QString>
#include <QVariant>
#include <vector>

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
    WholeNumber,   // edit or spin box: "0" + field text read as a whole number
    Money,         // edit: formatavalor of the value; saves valortexto of the text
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
    // collect(), then edit, apply and post.
    void save(db::TableDataset& table) const;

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

} // namespace zop::screens
