#pragma once

#include "binding.h"
#include "save.h"

#include <QDialog>
#include <memory>

namespace zop::screens {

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

protected:
    virtual void load() = 0;
    // Esc and Enter have only the actions a screen gives its controls: the
    // dialog neither closes on Esc nor presses a default button on Enter.
    // Enter on a focused button presses that button.
    void keyPressEvent(QKeyEvent* event) override;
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

    std::vector<std::unique_ptr<Binder>> owned_;
    std::vector<const Binder*> binders_;
    bool prepared_ = false;
    bool loaded_ = false;
    bool toldMissing_ = false;
};

} // namespace zop::screens
