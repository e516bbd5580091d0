#include "frmalerta.h"

#include "ui_frmalerta.h"

#include <QKeyEvent>

namespace zop {

Tfrmalerta::Tfrmalerta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(std::make_unique<Ui::Tfrmalerta>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    connect(ui_->btok, &QPushButton::clicked, this, [this] { answer(true); });
    connect(ui_->btcancela, &QPushButton::clicked, this, [this] { answer(false); });
    ui_->btok->installEventFilter(this);
    ui_->btcancela->installEventFilter(this);
}

Tfrmalerta::~Tfrmalerta() = default;

QLabel* Tfrmalerta::lbalerta() const { return ui_->lbalerta; }
QPushButton* Tfrmalerta::btok() const { return ui_->btok; }
QPushButton* Tfrmalerta::btcancela() const { return ui_->btcancela; }

void Tfrmalerta::showEvent(QShowEvent* event)
{
    applyKind();
    QDialog::showEvent(event);
}

bool Tfrmalerta::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        applyKind();
    return QDialog::event(event);
}

void Tfrmalerta::applyKind()
{
    ui_->btcancela->setVisible(qual != 0);
    (qual == 2 ? ui_->btcancela : ui_->btok)->setFocus();
}

void Tfrmalerta::answer(bool yes)
{
    confirma = yes;
    done(yes ? Accepted : Rejected);
}

bool Tfrmalerta::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Space press the button that has the focus; Esc cancels.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            answer(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            answer(watched == ui_->btok);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmalerta::keyPressEvent(QKeyEvent* event)
{
    // Without a close box only the buttons end the alert; Esc anywhere cancels.
    if (event->key() == Qt::Key_Escape) {
        answer(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool showAlert(const QString& message, int kind, QWidget* parent)
{
    Tfrmalerta form(parent);
    form.lbalerta()->setText(message);
    form.qual = kind;
    form.exec();
    return form.confirma;
}

} // namespace zop
