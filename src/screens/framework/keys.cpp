#include "keys.h"

#include "controls.h"
#include "radiogroup.h"

#include "common/errors.h"
#include "common/guarded.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <optional>

namespace zop::screens {

namespace {

// Windows' clInactiveBorder, the colour of an edit box without the focus.
const QColor inactiveBorder(0xF4, 0xF7, 0xFC);

// Every key rule of one control, gathered in one filter so that rules
// attached one after another keep each other's keys.
class KeyBehaviour : public QObject {
public:
    explicit KeyBehaviour(QWidget* control) : QObject(control), control_(control)
    {
        control->installEventFilter(this);
    }

    static KeyBehaviour& of(QWidget* control)
    {
        for (QObject* child : control->children())
            if (auto* own = dynamic_cast<KeyBehaviour*>(child))
                return *own;
        return *new KeyBehaviour(control);
    }

    void add(const KeyRules& more, QAbstractButton* leave)
    {
        if (more.highlight && !rules_.highlight)
            paint(control_, inactiveBorder);
        rules_.highlight |= more.highlight;
        rules_.navigate |= more.navigate;
        for (QChar c : more.swallow)
            if (!rules_.swallow.contains(c))
                rules_.swallow += c;
        if (more.filter != CharFilter::None)
            rules_.filter = more.filter;
        if (more.upperCase && !rules_.upperCase)
            keepCapitals();
        rules_.upperCase |= more.upperCase;
        rules_.functionKeys.insert(rules_.functionKeys.end(), more.functionKeys.begin(), more.functionKeys.end());
        rules_.onEnter.insert(rules_.onEnter.end(), more.onEnter.begin(), more.onEnter.end());
        rules_.onLeave.insert(rules_.onLeave.end(), more.onLeave.begin(), more.onLeave.end());
        if (leave)
            leave_ = leave;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (rules_.highlight)
                paint(w, QPalette().color(QPalette::Base));
            for (const auto& action : rules_.onEnter)
                guarded(action);
            break;
        case QEvent::FocusOut:
            if (rules_.highlight)
                paint(w, inactiveBorder);
            for (const auto& action : rules_.onLeave)
                guarded(action);
            break;
        case QEvent::KeyPress:
            return keyPress(w, static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenu(w, static_cast<QContextMenuEvent*>(event));
        default:
            break;
        }
        return false;
    }

    static void paint(QWidget* w, const QColor& colour)
    {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour);
        w->setPalette(p);
    }

private:
    // Pasted and loaded texts are shown in capitals too, as typed ones are.
    void keepCapitals()
    {
        auto* edit = qobject_cast<QLineEdit*>(control_);
        if (!edit)
            return;
        connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        });
    }

    bool keyPress(QWidget* w, QKeyEvent* e)
    {
        const int key = e->key();
        for (const auto& [fkey, action] : rules_.functionKeys)
            if (key == fkey) {
                guarded(action);
                return true;
            }
        if (rules_.navigate) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                moveFocus(w, true);
                return true;
            }
            if (key == Qt::Key_Up) {
                moveFocus(w, false);
                return true;
            }
            if (key == Qt::Key_Escape) {
                if (leave_)
                    leave_->click();
                return true;
            }
        }
        // Esc is the window's wherever the focus is: no filter swallows it.
        if (key == Qt::Key_Escape)
            return false;
        // Tab moves the focus; it never reaches the text, so no filter judges it.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
        if (e->matches(QKeySequence::Paste) && filtersText())
            return pasteFiltered(w);
        const QString text = e->text();
        if (text.isEmpty())
            return false;
        const QChar c = text.front();
        if (rules_.swallow.contains(c))
            return true;
        // Ctrl+A, C, X, Z and the like are the box's own shortcuts, not text.
        if (e->modifiers() & Qt::ControlModifier)
            return false;
        const std::optional<QChar> kept = admitted(c);
        if (!kept)
            return true;
        QString shown = text;
        shown[0] = *kept;
        if (rules_.upperCase)
            shown = shown.toUpper();
        return shown != text && resend(w, e, shown);
    }

    // A typed or pasted character as it reaches the text (a "." becomes ","
    // in a decimal-comma box); none when these rules keep it out.
    std::optional<QChar> admitted(QChar c) const
    {
        if (rules_.swallow.contains(c))
            return std::nullopt;
        if (rules_.filter == CharFilter::DecimalComma && c == QLatin1Char('.'))
            c = QLatin1Char(',');
        if (!passesFilter(c))
            return std::nullopt;
        return c;
    }

    bool passesFilter(QChar c) const
    {
        if (rules_.filter == CharFilter::None || c == QLatin1Char('\b') || c.isDigit())
            return true;
        switch (rules_.filter) {
        case CharFilter::Decimal:
            return c == QLatin1Char(',') || c == QLatin1Char('-');
        case CharFilter::DecimalComma:
            return c == QLatin1Char(',');
        default:
            return false;
        }
    }

    bool filtersText() const
    {
        return rules_.filter != CharFilter::None || !rules_.swallow.isEmpty() || rules_.upperCase;
    }

    // A pasted text goes through the same rules as typed characters.
    QString filtered(const QString& text) const
    {
        QString kept;
        for (QChar c : text)
            if (c.unicode() >= 0x20)
                if (const std::optional<QChar> k = admitted(c))
                    kept += *k;
        return rules_.upperCase ? kept.toUpper() : kept;
    }

    bool pasteFiltered(QWidget* w)
    {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit)
            return false;
        if (!edit->isReadOnly())
            edit->insert(filtered(QGuiApplication::clipboard()->text()));
        return true;
    }

    // The box's own menu, whose "Colar" pastes as Ctrl+V does.
    bool contextMenu(QWidget* w, QContextMenuEvent* e)
    {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !filtersText())
            return false;
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (QAction* action : menu->actions())
            // Qt names the entry only through its (translated) text.
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, [this, edit] { pasteFiltered(edit); });
            }
        menu->exec(e->globalPos());
        return true;
    }

    // The key again with another text, past this filter.
    bool resend(QWidget* w, QKeyEvent* e, const QString& text)
    {
        if (resending_)
            return false;
        QKeyEvent other(e->type(), e->key(), e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
        resending_ = true;
        QCoreApplication::sendEvent(w, &other);
        resending_ = false;
        return true;
    }

    QWidget* control_;
    KeyRules rules_;
    QAbstractButton* leave_ = nullptr;
    bool resending_ = false;
};

bool takesFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled()
        && w->focusProxy() == nullptr;
}

} // namespace

KeyRules BoxKeys::rules() const
{
    KeyRules r;
    r.highlight = highlight;
    r.navigate = navigate;
    r.swallow = QString::fromLatin1(swallow);
    r.filter = filter;
    return r;
}

void attachKeys(QWidget& control, const KeyRules& rules, QAbstractButton* leaveButton)
{
    KeyBehaviour::of(&control).add(rules, leaveButton);
}

void attachKeys(QWidget& form, const QStringList& controls, const KeyRules& rules, QAbstractButton* leaveButton)
{
    for (const QString& name : controls) {
        attachKeys(*findControl<QWidget>(form, name), rules, leaveButton);
    }
}

void showIdleColour(QWidget& control)
{
    KeyBehaviour::paint(&control, inactiveBorder);
}

void setFocusOrder(QWidget& form, const QStringList& controls)
{
    QWidget* previous = nullptr;
    for (const QString& name : controls) {
        auto* w = findControl<QWidget>(form, name);
        // A radio group takes the focus through its buttons.
        QList<QWidget*> stops{w};
        if (!(w->focusPolicy() & Qt::TabFocus))
            if (const auto buttons = radioButtons(w); !buttons.isEmpty())
                stops = QList<QWidget*>(buttons.begin(), buttons.end());
        for (QWidget* stop : stops) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void moveFocus(QWidget* from, bool forward)
{
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() == from->window() && takesFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace zop::screens
