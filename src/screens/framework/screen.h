#pragma once

#include "binding.h"
#include "save.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAbstractButton;

namespace zop::screens {

class PageSet;

// A settings screen: a modal dialog that loads its controls when it opens.
// It reloads after a window it opened closes only when that window stored
// something shown here; never after an alert or a picker, so no typed value
// is lost.
class Screen : public QDialog {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    // Every binding table bound on the screen, in the order bound: what the
    // missing-column check, the preparation of the controls and the check
    // that each bound control and field exists go over.
    const std::vector<const Binder*>& binders() const { return binders_; }

    // Reads the stored values into the controls (also run when first shown).
    // When the database lacks what the screen's tables need, the operator is
    // told once which tables and columns, and a save writes nothing.
    void reload();

    // The first showing loads the screen before its window appears, so the
    // window comes up at its size and holds it whatever the load waits for;
    // a notice the load gives is shown once the window is on screen.
    void setVisible(bool visible) override;

    // The captions of the boxes whose value differs from what the screen
    // loaded or last saved, in the order bound.
    QStringList unsavedChanges() const;
    bool hasUnsavedChanges() const { return !unsavedChanges().isEmpty(); }
    // The window title says so while there are unsaved changes.
    static const QString unsavedMark;

    // Leaving by the leave button, Esc or the close box: with unsaved
    // changes the operator is asked first whether to drop them.
    void reject() override;

protected:
    virtual void load() = 0;
    // Enter has only the actions a screen gives its controls: the dialog
    // presses no default button, but Enter on a focused button presses it.
    // Esc, wherever the focus is, presses the leave button in sight.
    void keyPressEvent(QKeyEvent* event) override;
    // A button that leaves the screen, or the part of it in sight, and whose
    // caption names Esc; attachBoundRows adds its own.
    void addLeaveButton(QAbstractButton* button);
    // With unsaved changes, asks whether to drop them; when the operator
    // agrees they count as dropped. False: the operator stays.
    bool mayDropChanges();
    // Before the page control shows another page: the changes of the page
    // being left are saved by `savePage`, dropped, or kept by staying there.
    void guardPageChanges(PageSet& pages, std::function<void(QWidget* page)> savePage);
    // A control the screen loads and saves by hand, not by a table (a text
    // kept in a file): what it shows after each load counts as loaded.
    void trackLoadedByHand(QWidget& control);
    // A line of the screen shown only while there are unsaved changes, for
    // a window whose title is not in sight.
    void showUnsavedOn(QWidget& line);
    // Declares a binding table of the screen over one of its stores; the
    // screen owns the binder.
    // `buildControls` makes its controls when the binder first needs them.
    const Binder& bind(Store& store, Bindings bindings, std::function<void()> buildControls = {});
    // Attaches what the rows of every bound table say besides their values:
    // key behaviours, hints and pickers. Esc in a box that navigates presses
    // the leave button; `extra` is added to every such box (a function key
    // of the screen, an action on leaving). Run once the controls exist.
    void attachBoundRows(QAbstractButton* leaveButton, const KeyRules& extra = {});
    // Loads every bound table, in the order bound.
    void loadAll() const;
    // Saves in steps; when another terminal's change is kept, the screen
    // shows what is stored.
    void saveInSteps(const std::vector<SaveStep>& steps);
    // Saves every bound table in one step, optionally inside a transaction
    // of a database and followed by the step's own action.
    void saveAll(db::Database* transaction = nullptr, std::function<void()> action = {});

    // Shows a sub-screen modally; reloads afterwards when it was saved and
    // stores what this screen shows. The opener names the sub-screen's class,
    // so the framework knows no concrete screen.
    void openSubScreen(QDialog& sub, bool reloadAfter);
    template <class SubScreen>
    void openSubScreen(bool reloadAfter)
    {
        SubScreen sub(this);
        openSubScreen(sub, reloadAfter);
    }

private:
    void prepareOnce();

    void tellMissing();
    QList<QObject*> changedControls() const;
    QList<QObject*> changedWithin(const QWidget& page) const;
    // Whether the operator may leave the page: asked only when it holds changes.
    bool mayLeavePage(QWidget* page, const std::function<void(QWidget*)>& savePage);
    void showUnsavedMark();

    std::vector<std::unique_ptr<Binder>> owned_;
    std::vector<const Binder*> binders_;
    bool prepared_ = false;
    bool loaded_ = false;
    bool toldMissing_ = false;
    std::vector<QAbstractButton*> leaveButtons_;
    std::vector<std::pair<QObject*, QVariant>> byHand_; // control, what it showed when loaded
    bool markPending_ = false;
    QWidget* unsavedLine_ = nullptr; // a child of the screen
};

} // namespace zop::screens
