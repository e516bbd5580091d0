#include "screen.h"

#include "common/guarded.h"
#include "common/uiservices.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zop::screens {

Screen::Screen(QWidget* parent) : QDialog(parent) {}

void Screen::reload()
{
    loaded_ = true;
    guarded([this] { load(); });
}

void Screen::showEvent(QShowEvent* event)
{
    if (!loaded_)
        for (auto* b : findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    QDialog::showEvent(event);
    if (!loaded_)
        reload();
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void Screen::openSubScreen(QDialog& sub, bool reloadAfter)
{
    ui().execModal(sub);
    if (reloadAfter)
        reload();
}

} // namespace zop::screens
