/*
 * Carries a dialog bound to stores from its first showing to its saves. bind collects the binders,
 * attachBoundRows gives their controls keys, hints and pickers, and the first setVisible prepares,
 * loads and places the window before it appears. reload and saveInSteps both end by taking what is
 * shown as the new baseline, which is what unsaved changes are measured against. Binders have to
 * be bound before attachBoundRows and before the first showing, since each walks the binders known
 * at that time.
 */
#include "screen.h"

#include "controls.h"
#include "hints.h"
#include "keys.h"
#include "placement.h"
#include "shownstate.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/database.h"
#include "store.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>

#include <utility>

namespace zop::screens {

namespace {

// While a screen loads before its window appears, a message to acknowledge
// waits until the window is shown; everything else is answered at once.
class NoticesAfterShow : public UiServices {
public:
    // Takes the place of the current services for as long as it lives; the destructor puts them
    // back even when the load throws.
    NoticesAfterShow() : inner_(ui()) { setUi(this); }
    ~NoticesAfterShow() override { setUi(&inner_); }
    NoticesAfterShow(const NoticesAfterShow&) = delete;
    NoticesAfterShow& operator=(const NoticesAfterShow&) = delete;

    // Puts the services back and shows what waited.
    void showWaiting()
    {
        // The real services return first, so whatever the messages set off no longer lands in the
        // waiting list.
        setUi(&inner_);
        const QStringList waiting = std::exchange(waiting_, {});
        for (const QString& message : waiting)
            inner_.alerta(message, 0);
    }

    void beep() override { inner_.beep(); }
    bool alerta(const QString& message, int kind) override
    {
        // Only kind 0 can wait, since its caller gets false at once, before the operator has seen
        // the message; other kinds need their real answer now.
        if (kind != 0)
            return inner_.alerta(message, kind);
        waiting_ << message;
        return false;
    }
    void showError(const QString& text) override { inner_.showError(text); }
    std::unique_ptr<Notice> openNotice(const QString& aviso, const QString& avisar, const QString& avisar1) override
    {
        return inner_.openNotice(aviso, avisar, avisar1);
    }
    std::optional<DatabaseLogin> databaseLogin(const DatabaseLogin& proposed) override
    {
        return inner_.databaseLogin(proposed);
    }
    std::optional<NewOperator> firstOperator() override { return inner_.firstOperator(); }
    QString chooseFile(const QString& current, const QString& filter) override
    {
        return inner_.chooseFile(current, filter);
    }
    QString chooseFolder(const QString& current) override { return inner_.chooseFolder(current); }
    QString choosePrinter() override { return inner_.choosePrinter(); }
    int execModal(QDialog& dialog) override { return inner_.execModal(dialog); }
    void processEvents() override { inner_.processEvents(); }

private:
    UiServices& inner_;
    QStringList waiting_;
};

} // namespace

Screen::Screen(QWidget* parent) : QDialog(parent)
{
    // The title follows the changes once the events of the moment are done,
    // so a load that sets many controls updates it once.
    connect(&ShownChanges::of(*this), &ShownChanges::changed, this, [this] {
        // Ten changes in a row queue one call: the first sets markPending_, and the other nine
        // return here until showUnsavedMark clears it.
        if (std::exchange(markPending_, true))
            return;
        QMetaObject::invokeMethod(this, [this] { showUnsavedMark(); }, Qt::QueuedConnection);
    });
}

const Binder& Screen::bind(Store& store, Bindings bindings, std::function<void()> buildControls)
{
    // The binders are held by pointer, so the returned reference stays valid when later calls make
    // the vector grow.
    owned_.push_back(std::make_unique<Binder>(*this, store, std::move(bindings), std::move(buildControls)));
    binders_.push_back(owned_.back().get());
    return *owned_.back();
}

void Screen::attachBoundRows(QAbstractButton* leaveButton, const KeyRules& extra)
{
    addLeaveButton(leaveButton);
    // A control bound twice gets the screen's extra keys once.
    QSet<QWidget*> extended;
    std::vector<Hint> hints;
    for (const Binder* b : binders_)
        for (const Binding& row : b->bindings()) {
            const Options& with = row.with;
            if (with.keys.any()) {
                auto* control = findControl<QWidget>(*this, row.control);
                attachKeys(*control, with.keys.rules(), leaveButton);
                // Attached rules add up, so giving the extra keys twice would repeat their
                // function keys and focus actions.
                if (with.keys.navigate && !extended.contains(control)) {
                    extended.insert(control);
                    attachKeys(*control, extra);
                }
            }
            if (with.hint.label) {
                QStringList boxes{QLatin1String(row.control)};
                if (with.hint.alsoReads)
                    boxes << QLatin1String(with.hint.alsoReads);
                hints.push_back({boxes, with.hint.label, with.hint.problem, with.hint.whileTyping});
            }
            if (with.picker.button) {
                auto* box = findControl<QLineEdit>(*this, row.control);
                onClick(findControl<QAbstractButton>(*this, with.picker.button),
                        [box, choose = with.picker.choose] {
                            // No value chosen leaves the box as it was.
                            if (const std::optional<QString> chosen = choose(box->text()))
                                showText(*box, *chosen);
                        });
            }
        }
    attachHints(*this, hints);
}

void Screen::loadAll() const
{
    for (const Binder* b : binders_)
        b->load();
}

void Screen::saveInSteps(const std::vector<SaveStep>& steps)
{
    // A failed or cancelled save leaves by exception, so the baseline below moves only after every
    // step was written.
    saveInOrder(steps, [this] { reload(); });
    // Stored: what the screen shows is what it would load now.
    for (const SaveStep& step : steps)
        for (const Binder* b : step.binders)
            b->noteShown();
}

void Screen::saveAll(db::Database* transaction, std::function<void()> action)
{
    saveInSteps({{binders_, transaction, std::move(action)}});
}

void Screen::reload()
{
    // Set before loading, so that a load that fails is not tried again each time the window is
    // shown.
    loaded_ = true;
    guarded([this] {
        tellMissing();
        load();
        // What the load set after reading (a list filled, a default) is
        // part of what was loaded.
        for (const Binder* b : binders_)
            b->noteShown();
        for (auto& [control, shown] : byHand_)
            shown = shownState(control);
    });
}

void Screen::tellMissing()
{
    // The flag is set only once something was found missing; until then each reload checks again.
    if (toldMissing_)
        return;
    QStringList missing;
    for (const Binder* b : binders()) {
        QStringList fields;
        for (const Binding& binding : b->bindings())
            fields << QLatin1String(binding.field);
        for (const QString& m : b->store().missing(fields))
            if (!missing.contains(m))
                missing << m;
    }
    if (missing.isEmpty())
        return;
    toldMissing_ = true;
    say(db::missingMessage(missing));
}

void Screen::prepareOnce()
{
    if (prepared_)
        return;
    prepared_ = true;
    // QDialog makes its push buttons auto-default, and Enter in a box would click one of them;
    // here Enter is left to keyPressEvent.
    for (auto* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Tab leaves a multi-line box, as in every other control.
    for (auto* t : findChildren<QPlainTextEdit*>())
        t->setTabChangesFocus(true);
    for (auto* t : findChildren<QTextEdit*>())
        t->setTabChangesFocus(true);
    guarded([this] {
        for (const Binder* b : binders())
            b->prepare();
    });
}

void Screen::setVisible(bool visible)
{
    // Hiding, showing again after a load, and showing a window already in sight need no
    // preparation, load or placement.
    if (!visible || loaded_ || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    prepareOnce();
    NoticesAfterShow notices;
    reload();
    // A position the caller already gave the window is kept.
    if (!testAttribute(Qt::WA_Moved))
        centreOnOpener(*this);
    QDialog::setVisible(true);
    notices.showWaiting();
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks a focused push or tool button; radio buttons and check boxes are abstract
        // buttons too, but are left alone.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            button->click();
        // Accepted even when nothing was clicked, and not passed on to QDialog, which has its own
        // handling of Enter and would close on Esc.
        event->accept();
        return;
    case Qt::Key_Escape:
        // The first usable leave button in the order they were added is clicked. With none visible
        // and enabled, Esc does nothing.
        for (QAbstractButton* leave : leaveButtons_)
            if (leave->isVisibleTo(this) && leave->isEnabled()) {
                leave->click();
                break;
            }
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void Screen::openSubScreen(QDialog& sub, bool reloadAfter)
{
    if (ui().execModal(sub) != QDialog::Accepted || !reloadAfter)
        return;
    // What the operator changed here and has not saved stays as typed; the
    // rest shows what is stored now.
    std::vector<std::pair<QObject*, QVariant>> typed;
    // Read before the reload, which overwrites the boxes and their baseline. If a box loaded as 10
    // was typed to 12 and the sub-screen stored 11, the reload makes 11 the baseline and 12 is put
    // back, still counted as unsaved.
    for (QObject* c : changedControls())
        typed.emplace_back(c, shownState(c));
    reload();
    for (const auto& [control, state] : typed)
        showState(control, state);
}

} // namespace zop::screens
