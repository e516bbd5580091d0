/*
 * Turns what a control shows into a comparable QVariant, puts such a value back, and builds the
 * captions and wording with which a question names changed controls. Reading, restoring and
 * watching each pick their branch by the control's class and treat whatever matches none as a set
 * of radio buttons, so a new kind of control needs a branch in all three. ShownChanges merges the
 * controls' own change signals into one signal per form. That signal carries no detail, so a
 * listener has to read the states again to learn what differs.
 */
#include "shownstate.h"

#include "binding.h"
#include "radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace zop::screens {

namespace {

// More names than these make the question hard to read.
constexpr int namedAtMost = 3;

// The second trim matters when a space stands before the colon: "&Nome :" becomes "Nome :", then
// "Nome ", then "Nome".
QString withoutMnemonic(QString caption)
{
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

// The type inside the result depends on the control's class, so a state is only meaningful for the
// control it was read from, or one of the same kind.
QVariant shownState(const QObject* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    // Both parts are needed: in an editable box the typed text can change while the index stays
    // the same.
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return QVariantList{c->currentIndex(), c->currentText()};
    if (auto* s = qobject_cast<const QSpinBox*>(control))
        return s->value();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->isChecked();
    return checkedPosition(const_cast<QObject*>(control));
}

void showState(QObject* control, const QVariant& state)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        showText(*e, state.toString());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        p->setPlainText(state.toString());
    } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
        t->setPlainText(state.toString());
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        const QVariantList indexAndText = state.toList();
        // Index before text: setting the index of an editable box replaces its text, so the other
        // order would lose what was typed. A state of {2, "abc"} selects item 2, then shows "abc".
        c->setCurrentIndex(indexAndText.value(0).toInt());
        if (c->isEditable())
            c->setEditText(indexAndText.value(1).toString());
    } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
        s->setValue(state.toInt());
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        b->setChecked(state.toBool());
    } else {
        const auto buttons = radioButtons(control);
        for (int i = 0; i < buttons.size(); ++i) {
            // Qt does not let the checked button of an auto-exclusive set be unchecked directly.
            // With the rule lifted, each button simply takes its own value: state 1 of three gives
            // off, on, off.
            buttons[i]->setAutoExclusive(false);
            buttons[i]->setChecked(i == state.toInt());
            buttons[i]->setAutoExclusive(true);
        }
    }
}

QString captionOf(const QObject* control)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(control); b && !b->text().isEmpty())
        return withoutMnemonic(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(control); g && !g->title().isEmpty())
        return withoutMnemonic(g->title());
    // A QButtonGroup is no widget and has no title, so the box around its first button names it.
    if (auto* group = qobject_cast<const QButtonGroup*>(control)) {
        const auto buttons = group->buttons();
        if (!buttons.isEmpty())
            if (auto* box = qobject_cast<const QGroupBox*>(buttons.front()->parentWidget()); box && !box->title().isEmpty())
                return withoutMnemonic(box->title());
        return control->objectName();
    }
    if (auto* w = qobject_cast<const QWidget*>(control)) {
        const QString name = boxName(*w);
        // Getting the object name back counts as having no label, and the nearest titled group box
        // above is tried instead.
        if (name != w->objectName())
            return withoutMnemonic(name);
        // A box without a label of its own is named by the group that holds it.
        for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (auto* g = qobject_cast<const QGroupBox*>(up); g && !g->title().isEmpty())
                return withoutMnemonic(g->title());
    }
    return control->objectName();
}

bool liesWithin(const QObject* control, const QWidget& area)
{
    // A widget is not its own ancestor, so asking about `area` itself gives false.
    if (auto* w = qobject_cast<const QWidget*>(control))
        return area.isAncestorOf(w);
    for (QAbstractButton* b : radioButtons(const_cast<QObject*>(control)))
        if (area.isAncestorOf(b))
            return true;
    return false;
}

ShownChanges::ShownChanges(QWidget& form) : QObject(&form) {}

ShownChanges& ShownChanges::of(QWidget& form)
{
    // Direct children only, so a form nested inside this one keeps its own instance.
    if (auto* own = form.findChild<ShownChanges*>(QString(), Qt::FindDirectChildrenOnly))
        return *own;
    // The constructor makes the form its parent, which deletes it along with the form.
    return *new ShownChanges(form);
}

void ShownChanges::watch(QObject* control)
{
    // A second connection would report each change twice.
    if (watched_.contains(control))
        return;
    watched_.insert(control);
    auto tell = [this] { emit changed(); };
    if (auto* e = qobject_cast<QLineEdit*>(control))
        connect(e, &QLineEdit::textChanged, this, tell);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        connect(p, &QPlainTextEdit::textChanged, this, tell);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        connect(t, &QTextEdit::textChanged, this, tell);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // One choice in an editable box can fire both signals, so listeners must tolerate repeated
        // reports.
        connect(c, &QComboBox::currentIndexChanged, this, tell);
        connect(c, &QComboBox::editTextChanged, this, tell);
    } else if (auto* s = qobject_cast<QSpinBox*>(control))
        connect(s, &QSpinBox::valueChanged, this, tell);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        connect(b, &QAbstractButton::toggled, this, tell);
    else
        for (QAbstractButton* r : radioButtons(control))
            connect(r, &QAbstractButton::toggled, this, tell);
}

QString namedFew(const QStringList& captions)
{
    // Five captions give three names and "e mais 2"; exactly three give "A, B e C".
    const qsizetype shown = captions.size() > namedAtMost ? namedAtMost : captions.size();
    QStringList names = captions.mid(0, shown);
    if (captions.size() > shown)
        return names.join(QStringLiteral(", ")) + QStringLiteral(" e mais %1").arg(captions.size() - shown);
    if (names.size() == 1)
        return names.front();
    // Needs at least one name, so `captions` must not be empty.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

QString discardQuestion(const QStringList& captions)
{
    return QStringLiteral("Descartar as alterações?\nAlterações em: %1").arg(namedFew(captions));
}

const QString& unsavedTitleMark()
{
    static const QString mark = QStringLiteral(" (alterações não salvas)");
    return mark;
}

QString titleWithoutUnsavedMark(const QWidget& window)
{
    QString title = window.windowTitle();
    // A title without the mark comes back unchanged, so calling this on a bare title does no harm.
    if (title.endsWith(unsavedTitleMark()))
        title.chop(unsavedTitleMark().size());
    return title;
}

} // namespace zop::screens
