#pragma once

#include <QList>

class QAbstractButton;
class QObject;

namespace zop::screens {

// The buttons of a radio group: a QButtonGroup, or a group box of radio buttons.
QList<QAbstractButton*> radioButtons(QObject* group);
// The position of the group's checked button; -1 when none is checked.
int checkedPosition(QObject* group);

} // namespace zop::screens
