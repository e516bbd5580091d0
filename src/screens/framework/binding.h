#pragma once

#include "hints.h"
#include "keys.h"
#include "pendingvalue.h"
#include "radiogroup.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace zop::db {
class RecordView;
struct FieldDef;
struct TableDef;
}

namespace zop::screens {

class Store;

// How a control shows a field and how its state is written back.
enum class Rule {
    Text,          // edit, multi-line text or editable list: the field's text
    BoolByText,    // check box checked when everdadeiro(field text)
    BoolByValue,   // check box checked by the boolean value (null: cleared)
    Position,      // list or radio group: item index = "0" + field text; saves the index (-1: none)
    PositionPlus1, // stored value = item index + 1 (0: none)
    PositionMinus1, // stored value = item index - 1 (-2: none)
    WholeNumber,   // edit or spin box: shows the field's text; saves "0" + text as a whole number
    Number,        // edit: shows the field's text; saves valortexto of the text
    Money,         // edit: formatavalor of the value; saves valortexto of the text
    Decimal,       // edit: the number with "," before its decimals and no trailing
                   // zeros (12,5; 0); saves the text read the same way, which
                   // must be such a number ("12.5" or "1.234,5" stop the save)
    ListEntry,     // list filled by the screen: the last entry equal to the field's
                   // text ignoring case is chosen (none: no choice); saves the
                   // chosen entry's text, or the shown text when none is chosen
    CodedEntry,    // list filled by the screen with entries that begin with a code
                   // and a blank ("007 PRECO"): the entry whose code equals the
                   // field is chosen (none: no choice); saves the chosen entry's
                   // code, 0 when none is chosen
};

enum class Direction { Both, LoadOnly, SaveOnly };

// Numbers below `below` become `becomes`, when loaded and when saved; for
// a list or radio group, positions (a stored "-1" can open on the first item).
struct Floor {
    qint64 below;
    qint64 becomes;
    // Only when loaded: a value below it typed into the box stops the save
    // instead of being stored as another one without a word.
    bool refusedWhenSaved = false;
};

struct Range {
    qint64 min;
    qint64 max;
};

// A button beside a box that lets the operator choose its text.
struct BoxPicker {
    const char* button = nullptr; // none: the row has no picker
    // What the box shows after the choice; none keeps what it holds.
    std::optional<QString> (*choose)(const QString& current) = nullptr;
};

// What a binding adds to its rule; everything is optional.
struct Options {
    // Shown for an empty field and saved for an empty box ("1", "RS"; "-1"
    // gives a list no choice).
    const char* whenEmpty = nullptr;
    // A whole number or position that is not a number reads as this instead
    // of stopping the save.
    std::optional<qint64> whenNotNumber = {};
    std::optional<Floor> floor = {};
    // Whole numbers outside it stop the save, and so do numbers with
    // decimals (a percentage above 100); spin boxes take it as theirs.
    // Without one, an integer field's own range applies.
    std::optional<Range> range = {};
    Direction direction = Direction::Both;
    bool secret = false;      // masked; its value never appears in a message
    bool mustChoose = false;  // a list or radio group with no item chosen stops the save
    bool upperCase = false;   // letters typed or pasted become capitals
    bool retypeMoney = false; // on leaving, the box is retyped with ajustavalor
    int maxLength = 0;        // typing limit; the field's width bounds it too
    // A check box of the form: while it is unchecked the control is not
    // read and its field is saved as 0.
    const char* zeroUnlessChecked = nullptr;
    // A number saved rounded to this many decimals (ABNT), as valorsql
    // writes it into a statement (5); -1 saves it as read.
    int decimals = -1;
    // What the screen attaches to the control when it is built.
    BoxKeys keys = {};
    BoxPicker picker = {};
    BoxHint hint = {};
};

struct Binding {
    const char* control; // object name in the form
    const char* field;   // field of the store's table; a lookup only when load-only
    Rule rule;
    Options with = {};

    bool loads() const { return with.direction != Direction::SaveOnly; }
    bool saves() const { return with.direction != Direction::LoadOnly; }
};

using Bindings = std::vector<Binding>;

// Loads controls from a store's record and converts them back, by a
// screen's table. Several binders may share one store.
class Binder {
public:
    // `buildControls`, when given, makes the bound controls (a page built
    // when it is first shown): it runs before the binder first reaches one
    // of them, and a prepare() asked for earlier is applied right after.
    Binder(QWidget& form, Store& store, Bindings bindings, std::function<void()> buildControls = {});

    Store& store() const { return store_; }
    QWidget& form() const { return form_; }
    const db::TableDef& table() const;
    const Bindings& bindings() const { return bindings_; }

    // Applies what the table says of each control (typing limit, mask,
    // capitals, range, retyping). Run once the form's controls exist.
    void prepare() const;
    void load() const;
    // Loads the controls from another record, such as a new record's defaults.
    void load(const db::RecordView& record) const;
    // Converts every control first: a bad value throws, naming the box,
    // before anything is written.
    std::vector<PendingValue> collect() const;

    // What the controls show now becomes what they were loaded with; run by
    // every load and by a save once it stored them.
    void noteShown() const;
    // The saved controls the operator changed since: each shows something
    // else and a save would write another value. None before the first note.
    QList<QObject*> changedControls() const;

    // Names of bound controls missing from the form and of fields missing
    // from the table, for the test that checks every screen's table.
    QStringList problems() const;

    // Whether the bound controls exist (always, unless made on first use).
    bool built() const { return !buildControls_; }
    // Makes them now when they are made on first use.
    void build() const;

private:
    void prepareControls() const;
    QObject* control(const Binding& b) const;
    const db::FieldDef& field(const Binding& b) const;
    void loadOne(const Binding& b, const db::RecordView& record) const;
    QVariant collectOne(const Binding& b) const;
    // The item a list or radio group shows as chosen; -1 when none.
    int chosenPosition(const Binding& b, QObject* c) const;

    QWidget& form_;
    Store& store_;
    Bindings bindings_;
    // Control -> stored text of a list whose stored value no item shows.
    mutable QHash<QString, QString> unshown_;
    mutable std::function<void()> buildControls_;
    mutable bool prepareWhenBuilt_ = false;
    // Per binding, as noted: what the control showed and the value a save
    // would have written (none: it could not be read).
    struct Shown {
        QObject* control;
        QVariant state;
        std::optional<QVariant> value;
    };
    std::optional<QVariant> valueNow(const Binding& b) const;
    mutable std::vector<Shown> shown_;
};

// Whole number of "0" followed by the text, as the screens read integers.
qint64 wholeNumber(const QString& text);

// The entry of a list that counts as chosen: the selected one while the
// shown text is its text; otherwise the last entry equal to the shown text
// ignoring case; -1 when none.
int chosenEntry(const QComboBox& list);
// The code in front of an entry of a coded list ("007 PRECO" is 7); none
// when the entry does not begin with one.
std::optional<qint64> entryCode(const QString& entry);
// Selects the last entry equal to the text ignoring case; none when no entry is.
void chooseEntry(QComboBox& list, const QString& text);

// A multi-line control's text as its lines, each followed by CR LF ("" when
// empty), and the reverse for a text read from a file.
QString linesText(const QString& plainText);
QString plainFromLines(const QString& lines);

// Whether every UTF-16 surrogate of the text comes in a pair (a lone one
// would be stored as a broken character that swallows the next one) and the
// text holds no NUL (PostgreSQL refuses it; SQLite cuts the text there).
bool wellFormedText(const QString& text);

// Puts a text into an edit whose typing limit stays what it was: a longer
// stored or picked text is shown whole instead of being cut, and typing
// cannot make it longer still.
void showText(QLineEdit& edit, const QString& text);
// Limits what typing and pasting can make an edit hold, without cutting a
// longer text put there by the program.
void setTypingLimit(QLineEdit& edit, int limit);
// The typing limit of an edit; 0 when it has none.
int typingLimit(const QLineEdit& edit);

// How a message names a box: the caption of its label, else its accessible
// name, else its object name.
QString boxName(const QWidget& control);

} // namespace zop::screens
