/*
 * Moves values between a form's controls and a record, following one binding row per control.
 * Loading builds the controls if needed, shows each field by its row's rule and then notes what is
 * shown, so later changes can be told apart. Saving goes the other way: collect() turns each
 * control back into a typed value, or throws an error naming the box. List rows share a map of
 * stored values no item could show; loading fills it and saving reads it, so such a value survives
 * a save in which nothing was chosen. Free functions above the binder hold the text, number and
 * list-entry rules that both directions rely on.
 */
#include "binding.h"

#include "common/decimaltext.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "data/recordview.h"
#include "data/schema.h"
#include "data/values.h"
#include "controls.h"
#include "keys.h"
#include "radiogroup.h"
#include "store.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QToolTip>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextEdit>
#include <QValidator>
#include <cmath>
#include <limits>
#include <utility>

namespace zop::screens {

namespace {

int positionOf(QObject* o)
{
    // A list that takes typed text has chosen nothing while its text is no entry.
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->isEditable() ? chosenEntry(*c) : c->currentIndex();
    return checkedPosition(o);
}

// An index outside the list selects nothing, so a stored number without an item never lands on a
// wrong one.
void setPosition(QObject* o, qint64 index)
{
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? int(index) : -1);
        return;
    }
    const auto buttons = radioButtons(o);
    for (int i = 0; i < buttons.size(); ++i) {
        // Qt refuses to uncheck the checked button while it is auto-exclusive. Switching that off
        // around each change lets index -1 clear buttons held together that way.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == index);
        buttons[i]->setAutoExclusive(true);
    }
}

QString textOf(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(o))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    // The bare value is read, without any prefix or suffix the spin box displays.
    if (auto* s = qobject_cast<QSpinBox*>(o))
        return QString::number(s->value());
    throw Error(QStringLiteral("O controle %1 não tem texto").arg(o->objectName()));
}

// A spin box takes only what wholeNumber() accepts, so other text throws. The value is clamped
// while still 64 bits wide, before the cast to int could wrap it: with a range of 0 to 99,
// "5000000000" shows 99.
void setTextOf(QObject* o, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        showText(*e, text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(o))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(o))
        c->setCurrentText(text);
    else if (auto* s = qobject_cast<QSpinBox*>(o))
        s->setValue(int(std::clamp<qint64>(wholeNumber(text), s->minimum(), s->maximum())));
    else
        throw Error(QStringLiteral("O controle %1 não tem texto").arg(o->objectName()));
}

QAbstractButton* checkBox(QObject* o)
{
    auto* b = qobject_cast<QAbstractButton*>(o);
    // A wrong kind of control throws here, so callers can use the result without a null check.
    if (!b)
        throw Error(QStringLiteral("O controle %1 não é uma caixa de seleção").arg(o->objectName()));
    return b;
}

QComboBox* list(QObject* o)
{
    auto* c = qobject_cast<QComboBox*>(o);
    if (!c)
        throw Error(QStringLiteral("O controle %1 não é uma lista").arg(o->objectName()));
    return c;
}

// A whole number of "0" + text, or nothing when the text is not one. A
// negative number ("-1", a stored "no choice") is read as itself.
std::optional<qint64> numberIn(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The leading "0" makes a blank text 0 and leaves "12" as 12, since "012" is read in base ten.
    // It goes only before unsigned text: "0-1" would not parse.
    const qint64 n = t.startsWith(QLatin1Char('-')) ? t.toLongLong(&ok) : (QStringLiteral("0") + t).toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// The limit and its replacement are separate numbers: with below 1 and becomes 5, a 0 turns into 5
// while 1 stays 1.
qint64 withFloor(qint64 n, const Options& o)
{
    return o.floor && n < o.floor->below ? o.floor->becomes : n;
}

// Digits that do not fit a whole number are a number out of range, not text.
bool onlyDigits(const QString& text)
{
    // Tells apart the two ways numberIn() can fail: "99999999999999999999" matches here and is too
    // large, while "12a" is no number at all.
    static const QRegularExpression digits(QStringLiteral("^\\s*-?[0-9]+\\s*$"));
    return digits.match(text).hasMatch();
}

// Integer fields hold 32 bits on both engines.
Range rangeFor(const Binding& b, const db::FieldDef& f)
{
    // A range given by the row replaces the one of the field's type, it is not combined with it.
    if (b.with.range)
        return *b.with.range;
    if (f.type == db::FieldType::Integer)
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
}

// Refuses typing that would make the text longer than the limit. A longer
// text set by the program is shown whole and may only get shorter: past the
// limit, a change is accepted only when it deletes characters and adds none,
// so the limit never grows to that text's length. The edit already holds
// the proposed text when it asks, so the last accepted text is kept here.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit& edit, int limit) : QValidator(&edit), edit_(edit), limit_(limit), accepted_(edit.text())
    {
        // textChanged fires for typed and programmed changes alike, so accepted_ follows both.
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    }
    State validate(QString& input, int&) const override
    {
        // The middle test lets an unchanged overlong text be validated again without being
        // refused.
        if (input.size() <= limit_ || input == accepted_ || onlyDeletes(input))
            return Acceptable;
        // The column holds no more: said beside the box rather than cut without a word.
        if (edit_.hasFocus())
            QMetaObject::invokeMethod(
                const_cast<TypingLimit*>(this),
                [this] {
                    // Queued, so the tip appears after the edit has finished handling the
                    // keystroke. The validator is the call's context object: if it is destroyed
                    // first, the call is dropped.
                    QToolTip::showText(edit_.mapToGlobal(QPoint(0, edit_.height())),
                                       QStringLiteral("Este campo aceita no máximo %1 caracteres.").arg(limit_),
                                       &edit_);
                },
                Qt::QueuedConnection);
        return Invalid;
    }
    int limit() const { return limit_; }
    // A text the program is about to show is accepted whatever its length.
    void allow(const QString& text) { accepted_ = text; }

private:
    // Whether `input` is the accepted text with one run of characters taken out.
    bool onlyDeletes(const QString& input) const
    {
        if (input.size() >= accepted_.size())
            return false;
        // Finds the common start, then compares the rest after skipping the removed length. From
        // "abcdef" to "abef", head is 2 and removed is 2, and both tails are "ef": a deletion. For
        // "abXf" the tails are "Xf" and "ef", so it is refused.
        qsizetype head = 0;
        while (head < input.size() && input[head] == accepted_[head])
            ++head;
        const qsizetype removed = accepted_.size() - input.size();
        return QStringView(input).mid(head) == QStringView(accepted_).mid(head + removed);
    }

    QLineEdit& edit_;
    int limit_;
    // The baseline for overlong texts: validate() compares each proposal with it, so it must be
    // current before the next keystroke.
    QString accepted_;
};

// A number as the Decimal rule shows it: "," before the decimals, no
// thousands points, no trailing zeros, never an exponent.
QString decimalText(double x)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3" rather than a long tail.
    const DecimalText d = DecimalText::parse(QString::number(x, 'g', 15));
    QString fraction = d.fraction;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = d.whole;
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    // The sign is dropped when only "0" is left, so "-0" is never shown, while "-0,5" keeps it.
    return d.negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

// The typed text of a Decimal box: digits with an optional "," and
// decimals, an optional sign, blanks around; an empty text is 0. Anything
// else is refused rather than guessed at ("12.5" is not read as 125).
double decimalNumber(const QString& text)
{
    // Takes "12", "12,", "12,5" and ",5", each with an optional sign. A lone "," fails, because
    // digits are required on at least one side.
    static const QRegularExpression form(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = form.match(t).hasMatch();
    const double x = ok ? QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : 0;
    if (!ok || !std::isfinite(x))
        throw Error(QStringLiteral("'%1' não é um número válido (use a vírgula antes das decimais)").arg(text));
    return x;
}

// A number with decimals outside the binding's range stops the save.
double withinRange(double x, const Options& o)
{
    // Both ends of the range are allowed, and a row without a range lets the number through.
    if (o.range && (x < double(o.range->min) || x > double(o.range->max)))
        throw Error(QStringLiteral("%1 está fora do intervalo de %2 a %3")
                        .arg(decimalText(x))
                        .arg(o.range->min)
                        .arg(o.range->max));
    return x;
}

QString withoutTrailingBlanks(QString text)
{
    // Only spaces are removed; a tab or line break at the end belongs to the text.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The rules whose control may have no item for a stored value. loadOne() and collectOne() both ask
// here, so that a value kept by one is honoured by the other.
bool isList(Rule r)
{
    return r == Rule::Position || r == Rule::PositionPlus1 || r == Rule::PositionMinus1 || r == Rule::ListEntry
        || r == Rule::CodedEntry;
}

// A lookup or calculated field can be shown, never written.
bool bindable(const Binding& b, const db::FieldDef& f)
{
    return f.stored() || !b.saves();
}

} // namespace

// False for a NUL or for half of a surrogate pair standing alone. A high half followed by its low
// half is one character, and the loop steps over both.
bool wellFormedText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.isNull())
            return false;
    }
    return true;
}

int chosenEntry(const QComboBox& list)
{
    const QString shown = list.currentText();
    const int selected = list.currentIndex();
    // The selected item is tried first: among items with equal text, the one actually picked keeps
    // its position.
    if (selected >= 0 && list.itemText(selected) == shown)
        return selected;
    // Case is ignored and the search runs backwards, so the last of several equal items wins, as
    // in chooseEntry(). With items "PIX" and "Pix", a typed "pix" gives position 1.
    for (int i = list.count() - 1; i >= 0; --i)
        if (list.itemText(i).toUpper() == shown.toUpper())
            return i;
    return -1;
}

std::optional<qint64> entryCode(const QString& entry)
{
    bool ok = false;
    // The code is what stands before the first space: "3 - Outros" gives 3, and "Outros" gives
    // nothing.
    const qint64 code = entry.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    return ok ? std::optional(code) : std::nullopt;
}

void chooseEntry(QComboBox& list, const QString& text)
{
    int found = -1;
    // The loop does not stop at a match, so the last equal item is selected.
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).toUpper() == text.toUpper())
            found = i;
    list.setCurrentIndex(found);
    // An unknown text leaves the box blank. collectOne() relies on that: blank means nothing was
    // typed, so the stored value is kept.
    if (found < 0 && list.isEditable())
        list.setEditText(QString());
}

QString linesText(const QString& plainText)
{
    if (plainText.isEmpty())
        return {};
    QString t = plainText;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One final break is dropped because the loop below ends every line itself: "a\nb" and
    // "a\nb\n" both become "a\r\nb\r\n".
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    QString out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        out += line + QLatin1String("\r\n");
    return out;
}

QString plainFromLines(const QString& lines)
{
    QString t = lines;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Removes the break that ends the last line, so "a\r\nb\r\n" shows as two lines without an
    // empty third.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

void setTypingLimit(QLineEdit& edit, int limit)
{
    // The edit's own maximum would cut a longer text set by the program.
    edit.setMaxLength(32767);
    // The edit becomes the validator's parent and deletes it with itself; setValidator() alone
    // takes no ownership.
    edit.setValidator(new TypingLimit(edit, limit));
}

int typingLimit(const QLineEdit& edit)
{
    // A dynamic_cast, because TypingLimit has no Q_OBJECT macro for qobject_cast to work with.
    if (const auto* own = dynamic_cast<const TypingLimit*>(edit.validator()))
        return own->limit();
    // 32767 is Qt's default maximum and stands for no limit, reported as 0.
    return edit.maxLength() < 32767 ? edit.maxLength() : 0;
}

void showText(QLineEdit& edit, const QString& text)
{
    // A limit set in the form becomes a typing limit the first time.
    if (edit.maxLength() < 32767 && !dynamic_cast<const TypingLimit*>(edit.validator()))
        setTypingLimit(edit, edit.maxLength());
    // This must come before setText(), which validates the new text before textChanged can update
    // accepted_.
    if (auto* own = dynamic_cast<TypingLimit*>(const_cast<QValidator*>(edit.validator())))
        own->allow(text);
    edit.setText(text);
}

qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    // A blank text is 0. Unlike in numberIn(), a sign is refused, as "-5" becomes "0-5".
    const qint64 n = (QStringLiteral("0") + text.trimmed()).toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return n;
}

// Gives the name used in error messages. The label whose buddy is this control comes first,
// without its shortcut mark: "&Série" gives "Série".
QString boxName(const QWidget& control)
{
    if (const QWidget* window = control.window())
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == &control) {
                QString caption = label->text();
                caption.remove(QLatin1Char('&'));
                return caption.trimmed();
            }
    // A box without a label of its own (one placed inside a check box's
    // caption) is named by its accessible name.
    if (!control.accessibleName().isEmpty())
        return control.accessibleName();
    return control.objectName();
}

// No control is looked up here, since buildControls may not have made them yet.
Binder::Binder(QWidget& form, Store& store, Bindings bindings, std::function<void()> buildControls)
    : form_(form), store_(store), bindings_(std::move(bindings)), buildControls_(std::move(buildControls))
{
}

void Binder::build() const
{
    if (!buildControls_)
        return;
    // The callback is emptied before it runs, so a call to build() from inside it, or any later
    // one, does nothing.
    const auto make = std::exchange(buildControls_, {});
    make();
    // Carries out a prepare() that came before the controls existed, and clears the request so it
    // happens once.
    if (std::exchange(prepareWhenBuilt_, false))
        prepareControls();
}

const db::TableDef& Binder::table() const
{
    return store_.table();
}

QObject* Binder::control(const Binding& b) const
{
    const QLatin1String name(b.control);
    // A button group is no widget, so this search cannot find one and the name is then looked up
    // among the groups.
    if (auto* w = form_.findChild<QWidget*>(name))
        return w;
    return findControl<QButtonGroup>(form_, name);
}

const db::FieldDef& Binder::field(const Binding& b) const
{
    const db::FieldDef* f = table().field(QString::fromLatin1(b.field));
    if (!f || !bindable(b, *f))
        throw Error(QStringLiteral("Campo não encontrado: %1.%2").arg(QLatin1String(table().name), QLatin1String(b.field)));
    return *f;
}

// Gathers the names in the rows that match no control or usable field, instead of throwing at the
// first. The controls are built beforehand, or those made late would be listed as absent.
QStringList Binder::problems() const
{
    build();
    QStringList list;
    for (const Binding& b : bindings_) {
        const QLatin1String name(b.control);
        if (!form_.findChild<QWidget*>(name) && !form_.findChild<QButtonGroup*>(name))
            list << QStringLiteral("control %1").arg(name);
        const db::FieldDef* f = table().field(QString::fromLatin1(b.field));
        if (!f || !bindable(b, *f))
            list << QStringLiteral("field %1.%2").arg(QLatin1String(table().name), QLatin1String(b.field));
        if (b.with.zeroUnlessChecked
            && !form_.findChild<QAbstractButton*>(QLatin1String(b.with.zeroUnlessChecked)))
            list << QStringLiteral("control %1").arg(QLatin1String(b.with.zeroUnlessChecked));
        // The names the row's picker and hint line use.
        for (const char* other : {b.with.picker.button, b.with.hint.label, b.with.hint.alsoReads})
            if (other && !form_.findChild<QWidget*>(QLatin1String(other)))
                list << QStringLiteral("control %1").arg(QLatin1String(other));
    }
    return list;
}

// May be called before the controls exist; the work then waits for build().
void Binder::prepare() const
{
    if (!built()) {
        prepareWhenBuilt_ = true;
        return;
    }
    prepareControls();
}

void Binder::prepareControls() const
{
    for (const Binding& b : bindings_) {
        QObject* c = control(b);
        const db::FieldDef& f = field(b);
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            int limit = b.with.maxLength > 0 ? b.with.maxLength : typingLimit(*edit);
            // The smaller limit wins: a row's 40 on a text column of width 30 gives 30. The width
            // counts for string fields only, and a limit of 0 leaves the box unlimited.
            if (f.type == db::FieldType::String && f.width > 0)
                limit = limit > 0 ? std::min(limit, f.width) : f.width;
            if (limit > 0)
                setTypingLimit(*edit, limit);
            if (b.with.secret)
                edit->setEchoMode(QLineEdit::Password);
        }
        if (auto* spin = qobject_cast<QSpinBox*>(c); spin && b.with.range)
            spin->setRange(int(b.with.range->min), int(b.with.range->max));
        KeyRules keys;
        keys.upperCase = b.with.upperCase;
        if (b.with.retypeMoney)
            if (auto* edit = qobject_cast<QLineEdit*>(c))
                keys.onLeave.push_back([edit] { edit->setText(ajustavalor(edit->text())); });
        // The cast is unchecked, so a row that asks for capitals must name a widget, not a button
        // group.
        if (keys.upperCase || !keys.onLeave.empty())
            attachKeys(*static_cast<QWidget*>(c), keys);
    }
}

void Binder::load() const
{
    load(store_.record());
    QStringList shown;
    for (const Binding& b : bindings_)
        if (b.loads())
            shown << QLatin1String(field(b).name);
    // The store is told which fields reached the screen; rows that do not load are left out.
    store_.noteLoaded(shown);
}

void Binder::load(const db::RecordView& record) const
{
    build();
    for (const Binding& b : bindings_)
        if (b.loads())
            loadOne(b, record);
    // Comes last because it records the loaded state, and reading a list's value needs the
    // unshown_ entries loadOne() has just made.
    noteShown();
}

void Binder::loadOne(const Binding& b, const db::RecordView& record) const
{
    QObject* c = control(b);
    const db::FieldDef& f = field(b);
    const QString name = QLatin1String(f.name);
    QString text = record.fieldText(name);
    // The padding of a fixed-width field is storage, not text: it is put
    // back when the field is written.
    if (f.fixed)
        text = withoutTrailingBlanks(text);
    // Forgets the value kept from the record shown before, which would otherwise be saved into
    // this one.
    unshown_.remove(QLatin1String(b.control));
    if (text.isEmpty() && b.with.whenEmpty)
        text = QLatin1String(b.with.whenEmpty);
    // A blank text counts as number 0 here; whenNotNumber serves only texts such as "abc".
    auto position = [&] {
        if (const auto n = numberIn(text))
            return withFloor(*n, b.with);
        return b.with.whenNotNumber.value_or(0);
    };
    switch (b.rule) {
    case Rule::Text:
    case Rule::Number:
        setTextOf(c, text);
        break;
    case Rule::WholeNumber:
        // Without a floor the stored text is shown as it is, so "007" stays "007". The replacement
        // for a text that is no number is limited to spin boxes, since a line edit can show such
        // text and setTextOf() would throw for a spin box.
        if (const auto n = numberIn(text); n && b.with.floor)
            text = QString::number(withFloor(*n, b.with));
        else if (!n && b.with.whenNotNumber && qobject_cast<QSpinBox*>(c))
            text = QString::number(*b.with.whenNotNumber);
        setTextOf(c, text);
        break;
    case Rule::BoolByText:
        checkBox(c)->setChecked(everdadeiro(text));
        break;
    case Rule::BoolByValue:
        checkBox(c)->setChecked(record.asBoolean(name));
        break;
    case Rule::Position:
        setPosition(c, position());
        break;
    case Rule::PositionPlus1:
        // The field holds the position plus one: a stored 1 selects the first item and 0 selects
        // none.
        setPosition(c, position() - 1);
        break;
    case Rule::PositionMinus1:
        // The field holds the position minus one: a stored -1 selects the first item.
        setPosition(c, position() + 1);
        break;
    case Rule::ListEntry:
        chooseEntry(*list(c), text);
        break;
    case Rule::CodedEntry: {
        QComboBox* l = list(c);
        const auto code = numberIn(text);
        int found = -1;
        // Codes are compared as numbers, so a stored "03" finds "3 - Outros". The first match
        // wins, and a text without a number skips the search and selects nothing.
        for (int i = 0; code && i < l->count() && found < 0; ++i)
            if (entryCode(l->itemText(i)) == code)
                found = i;
        l->setCurrentIndex(found);
        break;
    }
    case Rule::Money:
        setTextOf(c, formatavalor(record.asFloat(name)));
        break;
    case Rule::Decimal:
        // An empty field shows empty, whatever text the dataset gives it.
        setTextOf(c, record.isNull(name) ? QString::fromLatin1(b.with.whenEmpty ? b.with.whenEmpty : "")
                                         : decimalText(record.asFloat(name)));
        break;
    }
    // A stored value that no item shows is kept, to be saved back as it
    // was unless the operator chooses an item.
    const QString stored = record.fieldText(name);
    // The record's own text is kept, not the local one, which may have lost its padding or been
    // filled from whenEmpty.
    if (isList(b.rule) && !stored.isEmpty() && chosenPosition(b, c) < 0)
        unshown_.insert(QLatin1String(b.control), stored);
}

int Binder::chosenPosition(const Binding& b, QObject* c) const
{
    if (b.rule == Rule::ListEntry || b.rule == Rule::CodedEntry) {
        const QComboBox* l = list(c);
        return chosenEntry(*l);
    }
    return positionOf(c);
}

// The first box that cannot be read ends the whole collection with an exception, so a caller never
// gets part of the values.
std::vector<PendingValue> Binder::collect() const
{
    std::vector<PendingValue> out;
    for (const Binding& b : bindings_) {
        if (!b.saves())
            continue;
        try {
            out.push_back({QLatin1String(field(b).name), collectOne(b)});
        } catch (const Error& e) {
            const auto* w = qobject_cast<const QWidget*>(control(b));
            const QString box = w ? boxName(*w) : QLatin1String(b.control);
            // The inner message often quotes the typed text, so for a secret box it is replaced by
            // a neutral one.
            throw Error(b.with.secret ? QStringLiteral("%1: valor inválido").arg(box)
                                      : QStringLiteral("%1: %2").arg(box, e.text()));
        }
    }
    return out;
}

QVariant Binder::collectOne(const Binding& b) const
{
    QObject* c = control(b);
    const db::FieldDef& f = field(b);
    // Decided before the control is read, so invalid text in a box that does not count cannot stop
    // the save.
    if (b.with.zeroUnlessChecked) {
        auto* condition = findControl<QAbstractButton>(form_, b.with.zeroUnlessChecked);
        if (!condition->isChecked())
            return db::valueFromText(QStringLiteral("0"), f);
    }
    auto typed = [&] {
        QString t = textOf(c);
        if (t.isEmpty() && b.with.whenEmpty)
            t = QLatin1String(b.with.whenEmpty);
        if (!wellFormedText(t))
            throw Error(QStringLiteral("o texto tem um caractere inválido"));
        return t;
    };
    const auto kept = unshown_.constFind(QLatin1String(b.control));
    // A list that takes typed text saves what was typed into it.
    if (kept != unshown_.constEnd() && isList(b.rule) && chosenPosition(b, c) < 0
        && (b.rule != Rule::ListEntry || textOf(c).isEmpty()))
        return db::valueFromText(*kept, f);
    auto chosen = [&] {
        const int at = positionOf(c);
        // Reached only after the kept value had its turn, so a stored value without an item does
        // not trip mustChoose. Without that option, -1 goes on as the position.
        if (at < 0 && b.with.mustChoose)
            throw Error(QStringLiteral("nenhum item foi escolhido"));
        return at;
    };
    switch (b.rule) {
    case Rule::Text:
        return db::valueFromText(typed(), f);
    case Rule::BoolByText:
    case Rule::BoolByValue:
        return checkBox(c)->isChecked();
    case Rule::Position:
        // The floor also applies to no choice: with below 0 and becomes 0, position -1 is saved as
        // 0.
        return withFloor(chosen(), b.with);
    case Rule::PositionPlus1:
        return chosen() + 1;
    case Rule::PositionMinus1:
        return chosen() - 1;
    case Rule::ListEntry: {
        const QComboBox* l = list(c);
        const int entry = chosenEntry(*l);
        // A match is saved in the item's own spelling: typing "pix" where the list has "PIX"
        // stores "PIX".
        return db::valueFromText(entry >= 0 ? l->itemText(entry) : typed(), f);
    }
    case Rule::CodedEntry: {
        const QComboBox* l = list(c);
        const int entry = chosenEntry(*l);
        const auto code = entry >= 0 ? entryCode(l->itemText(entry)) : std::nullopt;
        // With nothing chosen, or an item that starts with no number, code 0 is saved.
        return db::valueFromText(QString::number(code.value_or(0)), f);
    }
    case Rule::WholeNumber: {
        const QString t = typed();
        auto n = numberIn(t);
        // Tested before whenNotNumber applies, which would otherwise quietly replace a number with
        // too many digits.
        if (!n && onlyDigits(t)) {
            const Range r = rangeFor(b, f);
            throw Error(QStringLiteral("%1 está fora do intervalo de %2 a %3").arg(t.trimmed()).arg(r.min).arg(r.max));
        }
        // An empty box holds no number either.
        if ((!n || t.trimmed().isEmpty()) && b.with.whenNotNumber)
            n = b.with.whenNotNumber;
        if (!n)
            throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(t));
        // Must come before withFloor(), which would raise the number and hide that it was too low.
        if (b.with.floor && b.with.floor->refusedWhenSaved && *n < b.with.floor->below)
            throw Error(QStringLiteral("%1 está abaixo do mínimo de %2").arg(*n).arg(b.with.floor->below));
        const qint64 value = withFloor(*n, b.with);
        const Range r = rangeFor(b, f);
        // Judges the number after the floor. A typed 3000000000 fits 64 bits and gets this far,
        // but is refused for an integer field without a range of its own, whose top is 2147483647.
        if (value < r.min || value > r.max)
            throw Error(QStringLiteral("%1 está fora do intervalo de %2 a %3").arg(value).arg(r.min).arg(r.max));
        return db::valueFromText(QString::number(value), f);
    }
    case Rule::Number:
    case Rule::Money: {
        // The range applies to the number as typed, before rounding. Negative decimals mean no
        // rounding, while 0 rounds to a whole number.
        const double value = withinRange(valortexto(typed()), b.with);
        return b.with.decimals >= 0 ? arredondaAbnt(value, b.with.decimals) : value;
    }
    case Rule::Decimal:
        return withinRange(decimalNumber(typed()), b.with);
    }
    return {};
}

} // namespace zop::screens
