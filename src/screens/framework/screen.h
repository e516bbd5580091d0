#pragma once

#include "binding.h"

#include <QDialog>

namespace zop::screens {

// A settings screen: a modal dialog that loads its controls when it opens.
// It reloads after a window it opened closes only when that window stored
// something shown here; never after an alert or a picker, so no typed value
// is lost.
class Screen : public QDialog {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    // Every binding table of the screen, for the check that each bound
    // control and field exists.
    virtual std::vector<const Binder*> binders() const = 0;

    // Reads the stored values into the controls (also run when first shown).
    // When the database lacks what the screen's tables need, the operator is
    // told once which tables and columns, and a save writes nothing.
    void reload();

protected:
    virtual void load() = 0;
    void showEvent(QShowEvent* event) override;
    // Esc and Enter have only the actions a screen gives its controls: the
    // dialog neither closes on Esc nor presses a default button on Enter.
    // Enter on a focused button presses that button.
    void keyPressEvent(QKeyEvent* event) override;
    // Shows a sub-screen modally; reload afterwards when it stores what this shows.
    void openSubScreen(QDialog& sub, bool reloadAfter);
    // The same for a screen of the registry, by class name.
    void openSubScreen(const char* name, bool reloadAfter);

private:
    void prepareOnce();

    void tellMissing();

    bool prepared_ = false;
    bool loaded_ = false;
    bool toldMissing_ = false;
};

} // namespace zop::screens
