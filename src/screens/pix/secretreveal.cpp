#include "secretreveal.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace zop::screens::pix {

namespace {

QIcon eyeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    return QIcon(pixmap);
}

} // namespace

void addRevealButton(QLineEdit& edit)
{
    QAction* action = edit.addAction(eyeIcon(), QLineEdit::TrailingPosition);
    action->setObjectName(edit.objectName() + QStringLiteral("Ver"));
    action->setToolTip(QStringLiteral("Mostrar enquanto pressionado"));
    for (QObject* o : action->associatedObjects()) {
        auto* button = qobject_cast<QAbstractButton*>(o);
        if (!button)
            continue;
        button->setObjectName(action->objectName());
        QObject::connect(button, &QAbstractButton::pressed, &edit, [&edit] { edit.setEchoMode(QLineEdit::Normal); });
        QObject::connect(button, &QAbstractButton::released, &edit,
                         [&edit] { edit.setEchoMode(QLineEdit::Password); });
    }
}

} // namespace zop::screens::pix
