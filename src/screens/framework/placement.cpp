#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zop::screens {

void centreOnOpener(QWidget& window)
{
    const QWidget* opener = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // Qt's own first size keeps a window within two thirds of the screen,
    // squeezing a larger one to its minimum: the designed size is wanted.
    if (!window.testAttribute(Qt::WA_Resized))
        window.resize(window.sizeHint().expandedTo(window.minimumSize()).boundedTo(room.size()));
    const QPoint middle = opener && opener->isVisible() ? opener->frameGeometry().center() : room.center();
    QPoint corner = middle - QPoint(window.width() / 2, window.height() / 2);
    // Never with its title or its top left out of reach.
    corner.setX(qMax(room.left(), qMin(corner.x(), room.right() + 1 - window.width())));
    corner.setY(qMax(room.top(), qMin(corner.y(), room.bottom() + 1 - window.height())));
    window.move(corner);
}

} // namespace zop::screens
