#pragma once

#include "binding.h"

#include <QObject>
#include <functional>

class QTabWidget;
class QWidget;

namespace zop::screens {

// A page control whose pages load their bindings each time they become
// visible and whose save writes the visible page only; switching away and
// back shows the stored values again.
class PageSet : public QObject {
    Q_OBJECT
public:
    explicit PageSet(QTabWidget& pages);

    // A page's binders (stores read afresh before they load) and what else
    // its showing does after they loaded.
    void addPage(QWidget* page, std::vector<const Binder*> binders, std::function<void()> afterLoad = {});

    // Loads the page that is visible now (the screen calls it when shown).
    void loadVisible();
    // Converts the visible page's values, then writes them in one step;
    // `showStored` as saveInOrder takes it.
    void saveVisible(const std::function<void()>& showStored = {});

    // Asked before another page is shown, when `holdsChanges` says the page
    // being left has some: that page is shown again meanwhile, and stays
    // unless `mayLeave` agrees.
    void guardLeaving(std::function<bool(QWidget* page)> holdsChanges, std::function<bool(QWidget* page)> mayLeave);

    std::vector<const Binder*> binders() const;
    const std::vector<const Binder*>& bindersOf(const QWidget* page) const;

private:
    struct Page {
        QWidget* widget;
        std::vector<const Binder*> binders;
        std::function<void()> afterLoad;
    };
    const Page* visiblePage() const;
    void pageChanged();
    // Shows a page without loading it.
    void showQuietly(QWidget* page);

    QTabWidget& pages_;
    std::vector<Page> list_;
    QWidget* shown_ = nullptr; // the page the operator was working on
    bool quiet_ = false;
    std::function<bool(QWidget*)> holdsChanges_;
    std::function<bool(QWidget*)> mayLeave_;
};

} // namespace zop::screens
