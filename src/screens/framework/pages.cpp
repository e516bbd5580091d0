/*
 * Reloads a tab widget's pages as the operator moves between them, and lets a page with unsaved
 * changes hold the move back. The tab widget has already switched when its signal reaches
 * pageChanged, so shown_ remembers the page being left and quiet_ marks the switches made here to
 * put it back. Once the move stands, loadVisible reopens the stores of the page in front and fills
 * it. A page must be registered with addPage before it can be loaded or saved.
 */
#include "pages.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "save.h"
#include "store.h"

#include <QScopedValueRollback>
#include <QTabWidget>
#include <set>

namespace zop::screens {

PageSet::PageSet(QTabWidget& pages) : QObject(&pages), pages_(pages)
{
    connect(&pages_, &QTabWidget::currentChanged, this, [this] { guarded([this] { pageChanged(); }); });
    shown_ = pages_.currentWidget();
}

void PageSet::guardLeaving(std::function<bool(QWidget*)> holdsChanges, std::function<bool(QWidget*)> mayLeave)
{
    holdsChanges_ = std::move(holdsChanges);
    mayLeave_ = std::move(mayLeave);
}

void PageSet::showQuietly(QWidget* page)
{
    // setCurrentWidget emits currentChanged before it returns, so pageChanged runs while quiet_ is
    // set and does nothing.
    const QScopedValueRollback quiet(quiet_, true);
    pages_.setCurrentWidget(page);
}

void PageSet::pageChanged()
{
    if (quiet_)
        return;
    QWidget* wanted = pages_.currentWidget();
    QWidget* left = std::exchange(shown_, wanted);
    // From A to B with changes on A: A is shown again and asked about. Refused, A stays without a
    // reload; agreed, B returns and loads. A page since removed from the tabs is not asked about.
    if (left && left != wanted && pages_.indexOf(left) >= 0 && holdsChanges_ && holdsChanges_(left)) {
        // The question is about the page in sight, and staying keeps it as typed.
        showQuietly(left);
        shown_ = left;
        if (!mayLeave_ || !mayLeave_(left))
            return;
        showQuietly(wanted);
        shown_ = wanted;
    }
    loadVisible();
}

void PageSet::addPage(QWidget* page, std::vector<const Binder*> binders, std::function<void()> afterLoad)
{
    if (pages_.indexOf(page) < 0)
        throw Error(QStringLiteral("A página %1 não pertence a %2").arg(page->objectName(), pages_.objectName()));
    list_.push_back({page, std::move(binders), std::move(afterLoad)});
}

const PageSet::Page* PageSet::visiblePage() const
{
    QWidget* current = pages_.currentWidget();
    for (const Page& p : list_)
        if (p.widget == current)
            return &p;
    return nullptr;
}

void PageSet::loadVisible()
{
    const Page* page = visiblePage();
    if (!page)
        return;
    // Stores shared by several binders are reopened once, and all before the first load.
    std::set<Store*> reopened;
    for (const Binder* b : page->binders)
        if (reopened.insert(&b->store()).second)
            b->store().reopen();
    for (const Binder* b : page->binders)
        b->load();
    if (page->afterLoad)
        page->afterLoad();
}

void PageSet::saveVisible(const std::function<void()>& showStored)
{
    if (const Page* page = visiblePage()) {
        saveInOrder({{page->binders}}, showStored);
        for (const Binder* b : page->binders)
            b->noteShown();
    }
}

std::vector<const Binder*> PageSet::binders() const
{
    std::vector<const Binder*> all;
    for (const Page& p : list_)
        all.insert(all.end(), p.binders.begin(), p.binders.end());
    return all;
}

// The reference points into list_, so a later addPage may invalidate it.
const std::vector<const Binder*>& PageSet::bindersOf(const QWidget* page) const
{
    for (const Page& p : list_)
        if (p.widget == page)
            return p.binders;
    throw Error(QStringLiteral("Página sem ligações: %1").arg(page ? page->objectName() : QString()));
}

} // namespace zop::screens
