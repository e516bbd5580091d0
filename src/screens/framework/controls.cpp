#include "controls.h"

#include "common/errors.h"

namespace zop::screens {

void controlNotFound(const QString& name)
{
    throw Error(QStringLiteral("Controle não encontrado: %1").arg(name));
}

} // namespace zop::screens
