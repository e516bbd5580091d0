#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QLineEdit;

namespace zop {

// Enter in a dialog's boxes works as everywhere else in the program: it
// moves to the next box, and only on the last one presses `ok`. Owned by
// the dialog that holds the boxes.
class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    EnterMovesOn(const QList<QLineEdit*>& boxes, QAbstractButton* ok, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> boxes_;
    QAbstractButton* ok_;
};

} // namespace zop
