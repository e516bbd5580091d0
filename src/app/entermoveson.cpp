#include "entermoveson.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace zop {

EnterMovesOn::EnterMovesOn(const QList<QLineEdit*>& boxes, QAbstractButton* ok, QObject* parent)
    : QObject(parent), boxes_(boxes), ok_(ok)
{
    for (QLineEdit* box : boxes_)
        box->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The next box that takes typing; none left: the last box presses OK.
    const qsizetype at = boxes_.indexOf(static_cast<QLineEdit*>(watched));
    for (qsizetype next = at + 1; next < boxes_.size(); ++next) {
        QLineEdit* box = boxes_.at(next);
        if (box->isEnabled() && box->isVisible() && !box->isReadOnly()) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            return true;
        }
    }
    ok_->click();
    return true;
}

} // namespace zop
