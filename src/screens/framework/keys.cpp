#include "keys.h"

#include "common/errors.h"
#include "common/guarded.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace zop::screens {

namespace {

// Windows' clInactiveBorder, the colour of an edit box without the focus.
const QColor inactiveBorder(0xF4, 0xF7, 0xFC);

class KeyBehaviour : public QObject {
public:
    KeyBehaviour(QWidget* control, const KeyRules& rules, QAbstractButton* leave)
        : QObject(control), rules_(rules), leave_(leave)
    {
        control->installEventFilter(this);
        if (rules_.highlight)
            paint(control, inactiveBorder);
        // Pasted and loaded texts are shown in capitals too, as typed ones are.
        if (auto* edit = qobject_cast<QLineEdit*>(control); edit && rules_.upperCase)
            connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
                const QString upper = text.toUpper();
                if (upper == text)
                    return;
                const int cursor = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(cursor);
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (rules_.highlight)
                paint(w, QPalette().color(QPalette::Base));
            break;
        case QEvent::FocusOut:
            if (rules_.highlight)
                paint(w, inactiveBorder);
            break;
        case QEvent::KeyPress:
            return keyPress(w, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    static void paint(QWidget* w, const QColor& colour)
    {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour);
        w->setPalette(p);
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
        const QString text = e->text();
        if (text.isEmpty())
            return false;
        const QChar c = text.front();
        if (rules_.swallow.contains(c))
            return true;
        if (rules_.filter != CharFilter::None && c != QLatin1Char('\b') && !c.isDigit()) {
            const bool decimalMark = c == QLatin1Char(',') || c == QLatin1Char('-');
            if (rules_.filter == CharFilter::Digits || !decimalMark)
                return true;
        }
        if (rules_.upperCase && text != text.toUpper() && !resending_) {
            QKeyEvent upper(e->type(), key, e->modifiers(), text.toUpper(), e->isAutoRepeat(), ushort(e->count()));
            resending_ = true;
            QCoreApplication::sendEvent(w, &upper);
            resending_ = false;
            return true;
        }
        return false;
    }

    KeyRules rules_;
    QAbstractButton* leave_;
    bool resending_ = false;
};

bool takesFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled()
        && w->focusProxy() == nullptr;
}

} // namespace

void attachKeys(QWidget& form, const QStringList& controls, const KeyRules& rules, QAbstractButton* leaveButton)
{
    for (const QString& name : controls) {
        auto* w = form.findChild<QWidget*>(name);
        if (!w)
            throw Error(QStringLiteral("Controle não encontrado: %1").arg(name));
        new KeyBehaviour(w, rules, leaveButton);
    }
}

void setFocusOrder(QWidget& form, const QStringList& controls)
{
    QWidget* previous = nullptr;
    for (const QString& name : controls) {
        auto* w = form.findChild<QWidget*>(name);
        if (!w)
            throw Error(QStringLiteral("Controle não encontrado: %1").arg(name));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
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
