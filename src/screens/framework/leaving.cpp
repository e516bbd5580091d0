// How a screen is left: what the operator changed and did not save is
// never dropped without a question.
#include "screen.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "pages.h"
#include "shownstate.h"

#include <QAbstractButton>
#include <algorithm>
#include <QTabWidget>

namespace zop::screens {

namespace {

// The title of the tab that holds the page, as the questions name it; a page under no tab widget
// falls back to its object name.
QString pageCaption(const QWidget& page)
{
    // QTabWidget keeps its pages in an inner stacked widget, so the page's direct parent is not
    // the tab widget and the search has to climb.
    for (QWidget* w = page.parentWidget(); w; w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w)) {
            QString caption = pages->tabText(pages->indexOf(const_cast<QWidget*>(&page)));
            return caption.remove(QLatin1Char('&'));
        }
    return page.objectName();
}

QStringList captionsOf(const QList<QObject*>& controls)
{
    QStringList captions;
    for (const QObject* c : controls)
        captions << captionOf(c);
    captions.removeDuplicates();
    return captions;
}

} // namespace

const QString Screen::unsavedMark = unsavedTitleMark();

QList<QObject*> Screen::changedControls() const
{
    QList<QObject*> changed;
    // Two binders may report the same control; it is listed once, in the order first met.
    for (const Binder* b : binders_)
        for (QObject* c : b->changedControls())
            if (!changed.contains(c))
                changed << c;
    for (const auto& [control, shown] : byHand_)
        if (shownState(control) != shown)
            changed << control;
    return changed;
}

// Call it after the control has been filled: its state at this moment is the baseline that later
// changes are measured against.
void Screen::trackLoadedByHand(QWidget& control)
{
    ShownChanges::of(*this).watch(&control);
    byHand_.emplace_back(&control, shownState(&control));
}

QList<QObject*> Screen::changedWithin(const QWidget& page) const
{
    QList<QObject*> within;
    for (QObject* c : changedControls())
        if (liesWithin(c, page))
            within << c;
    return within;
}

QStringList Screen::unsavedChanges() const
{
    return captionsOf(changedControls());
}

// Null and repeated buttons are ignored. The order of the calls matters, as Esc clicks the first
// of them that is visible and enabled.
void Screen::addLeaveButton(QAbstractButton* button)
{
    if (button && std::find(leaveButtons_.begin(), leaveButtons_.end(), button) == leaveButtons_.end())
        leaveButtons_.push_back(button);
}

bool Screen::mayDropChanges()
{
    const QStringList changed = unsavedChanges();
    if (changed.isEmpty())
        return true;
    if (!ask(discardQuestion(changed)))
        return false;
    // Dropped: what is shown now counts as what was loaded, until the next load.
    for (const Binder* b : binders_)
        b->noteShown();
    for (auto& [control, shown] : byHand_)
        shown = shownState(control);
    return true;
}

// QDialog also comes here when its window is closed, so a refused question keeps the window open.
void Screen::reject()
{
    if (mayDropChanges())
        QDialog::reject();
}

void Screen::guardPageChanges(PageSet& pages, std::function<void(QWidget*)> savePage)
{
    pages.guardLeaving(
        [this](QWidget* page) { return !changedWithin(*page).isEmpty(); },
        [this, save = std::move(savePage)](QWidget* page) { return mayLeavePage(page, save); });
}

// Asks up to two questions: save, and if that is declined, discard. Declining both keeps the
// operator on the page.
bool Screen::mayLeavePage(QWidget* page, const std::function<void(QWidget*)>& savePage)
{
    const QList<QObject*> changed = changedWithin(*page);
    if (changed.isEmpty())
        return true;
    const QStringList captions = captionsOf(changed);
    // Agreeing to save is not enough to leave: the save must succeed and no control on the page
    // may still differ from its baseline.
    if (ask(QStringLiteral("Salvar as alterações da página \"%1\"?\nAlterações em: %2")
                .arg(pageCaption(*page), namedFew(captions))))
        return guarded([&] { savePage(page); }) && changedWithin(*page).isEmpty();
    if (!ask(discardQuestion(captions)))
        return false;
    // The page reads the stored values again when it is next shown.
    for (const Binder* b : binders_)
        for (QObject* c : b->changedControls())
            if (liesWithin(c, *page)) {
                // noteShown takes in the whole binder, so the first changed control found on the
                // page settles it.
                b->noteShown();
                break;
            }
    return true;
}

void Screen::showUnsavedOn(QWidget& line)
{
    unsavedLine_ = &line;
    // Set at once, because showUnsavedMark runs only after a later change.
    line.setVisible(hasUnsavedChanges());
}

void Screen::showUnsavedMark()
{
    // Cleared first, so that a change arriving from here on queues another update.
    markPending_ = false;
    const bool unsaved = hasUnsavedChanges();
    const QString title = titleWithoutUnsavedMark(*this);
    setWindowTitle(unsaved ? title + unsavedMark : title);
    if (unsavedLine_)
        unsavedLine_->setVisible(unsaved);
}

} // namespace zop::screens
