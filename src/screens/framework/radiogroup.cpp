/*
 * Treats a QButtonGroup and a container of radio buttons alike by listing their buttons, so that
 * checkedPosition can give the checked one's index in that list.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace zop::screens {

QList<QAbstractButton*> radioButtons(QObject* o)
{
    if (auto* g = qobject_cast<QButtonGroup*>(o))
        return g->buttons();
    QList<QAbstractButton*> list;
    for (auto* r : o->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        list << r;
    return list;
}

int checkedPosition(QObject* group)
{
    const auto buttons = radioButtons(group);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

} // namespace zop::screens
