#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace zop::screens {

// What a control shows as the operator sees it: its text, its check, the
// item it stands on; a radio group, its checked button.
QVariant shownState(const QObject* control);

// Makes the control show a state that shownState gave.
void showState(QObject* control, const QVariant& state);

// How a question names a control: a check box or a group by its caption,
// any other box by its label's caption.
QString captionOf(const QObject* control);

// What a screen's window title ends with while it has changes not saved,
// and the title without it: the screen's own name.
const QString& unsavedTitleMark();
QString titleWithoutUnsavedMark(const QWidget& window);

// Whether the control (a radio group: one of its buttons) lies inside `area`.
bool liesWithin(const QObject* control, const QWidget& area);

// Tells a form whenever something its controls show changes, or what they
// show is noted as loaded or saved. One per form, made on first use.
class ShownChanges : public QObject {
    Q_OBJECT
public:
    static ShownChanges& of(QWidget& form);

    // Reports the control's changes from now on; once per control.
    void watch(QObject* control);
    // What the controls show was noted as loaded or stored.
    void noted() { emit changed(); }

signals:
    void changed();

private:
    explicit ShownChanges(QWidget& form);

    QSet<QObject*> watched_;
};

// "Descartar as alterações?" naming the changed boxes, a few at most.
QString discardQuestion(const QStringList& captions);
// The changed boxes as a question names them: "A, B, C e mais 2".
QString namedFew(const QStringList& captions);

} // namespace zop::screens
