#include "screen.h"

#include "controls.h"
#include "hints.h"
#include "keys.h"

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

namespace zop::screens {

Screen::Screen(QWidget* parent) : QDialog(parent) {}

const Binder& Screen::bind(Store& store, Bindings bindings)
{
    owned_.push_back(std::make_unique<Binder>(*this, store, std::move(bindings)));
    binders_.push_back(owned_.back().get());
    return *owned_.back();
}

void Screen::attachBoundRows(QAbstractButton* leaveButton, const KeyRules& extra)
{
    // A control bound twice gets the screen's extra keys once.
    QSet<QWidget*> extended;
    std::vector<Hint> hints;
    for (const Binder* b : binders_)
        for (const Binding& row : b->bindings()) {
            const Options& with = row.with;
            if (with.keys.any()) {
                auto* control = findControl<QWidget>(*this, row.control);
                attachKeys(*control, with.keys.rules(), leaveButton);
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
    saveInOrder(steps, [this] { reload(); });
}

void Screen::saveAll(db::Database* transaction, std::function<void()> action)
{
    saveInSteps({{binders_, transaction, std::move(action)}});
}

void Screen::reload()
{
    loaded_ = true;
    guarded([this] {
        tellMissing();
        load();
    });
}

void Screen::tellMissing()
{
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

void Screen::showEvent(QShowEvent* event)
{
    prepareOnce();
    QDialog::showEvent(event);
    if (!loaded_)
        reload();
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            button->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void Screen::openSubScreen(QDialog& sub, bool reloadAfter)
{
    if (ui().execModal(sub) == QDialog::Accepted && reloadAfter)
        reload();
}

} // namespace zop::screens
