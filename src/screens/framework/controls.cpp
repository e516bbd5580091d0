#include "controls.h"

#include "common/errors.h"

#include <QLineEdit>

namespace zop::screens {

void controlNotFound(const QString& name)
{
    throw Error(QStringLiteral("Controle não encontrado: %1").arg(name));
}

void showMaskAs(const QObject& form, const QStringList& boxes, QChar mask)
{
    for (const QString& name : boxes)
        findControl<QLineEdit>(form, name)->setStyleSheet(
            QStringLiteral("lineedit-password-character: %1;").arg(int(mask.unicode())));
}

} // namespace zop::screens
