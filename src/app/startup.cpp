#include "startup.h"

#include "common/errors.h"
#include "common/uiservices.h"
#include "data/dm.h"

#include <QtGlobal>

namespace zop {

void reportStartupProblems(Tdm& module)
{
    // Also on the standard error, for whoever started the program.
    for (const QString& problem : module.startupProblems())
        qWarning("%s", qPrintable(problem));
    for (const QString& problem : module.startupProblems()) {
        if (module.localBusy() && problem == module.creationError())
            continue; // asked below, with the chance to try again
        ui().beep();
        ui().alerta(problem, 0);
    }
    while (module.localBusy()) {
        ui().beep();
        if (!ui().alerta(module.creationError() + QStringLiteral(". Tentar novamente ?!"), 1))
            return;
        try {
            module.openLocal();
        } catch (const Error&) {
            if (!module.localBusy()) {
                ui().beep();
                ui().alerta(module.creationError(), 0);
            }
        }
    }
}

} // namespace zop
