#include "startup.h"

#include "common/errors.h"
#include "common/uiservices.h"
#include "data/dm.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

namespace zop {

void showFirst(QWidget& window, int boundMs)
{
    window.show();
    QTimer bound; // its time-out also wakes the wait below
    bound.setSingleShot(true);
    bound.start(boundMs);
    // The window is painted while its first exposure is handled.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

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
