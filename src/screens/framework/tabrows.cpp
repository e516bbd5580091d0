#include "tabrows.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace zop::screens {

void showTabsInRows(QTabWidget& pages, int perRow)
{
    auto* rows = new QWidget(pages.parentWidget());
    rows->setObjectName(pages.objectName() + QStringLiteral("Abas"));
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* group = new QButtonGroup(rows);
    group->setExclusive(true);
    for (int i = 0; i < pages.count(); ++i) {
        auto* tab = new QToolButton(rows);
        tab->setObjectName(pages.widget(i)->objectName() + QStringLiteral("Aba"));
        tab->setText(pages.tabText(i));
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        tab->setFocusPolicy(Qt::TabFocus);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(tab, i);
        grid->addWidget(tab, i / perRow, i % perRow);
    }
    QObject::connect(group, &QButtonGroup::idClicked, &pages, &QTabWidget::setCurrentIndex);
    auto pressCurrent = [group](int index) {
        if (QAbstractButton* tab = group->button(index))
            tab->setChecked(true);
    };
    QObject::connect(&pages, &QTabWidget::currentChanged, group, pressCurrent);
    pressCurrent(pages.currentIndex());
    pages.tabBar()->hide();

    if (auto* box = qobject_cast<QBoxLayout*>(pages.parentWidget()->layout()))
        box->insertWidget(box->indexOf(&pages), rows);
}

} // namespace zop::screens
