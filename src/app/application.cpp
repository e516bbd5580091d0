#include "application.h"

#include "common/errors.h"
#include "common/uiservices.h"

namespace zop {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application's title. Not the display name, which Qt would append
    // to every window caption.
    setApplicationName(QStringLiteral("Configuração do sistema"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Actions run through guarded() and never get here; this is the last
    // net for a handler that was not wrapped.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ui().showError(errorText(e));
    } catch (...) {
        ui().showError(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

} // namespace zop
