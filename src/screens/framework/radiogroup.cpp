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

} // namespace zop::screens
