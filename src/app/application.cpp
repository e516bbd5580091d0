#include "application.h"
#include "groupboxframestyle.h"

#include "common/errors.h"
#include "common/portuguese.h"
#include "common/uiservices.h"

namespace zop {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application's title. Not the display name, which Qt would append
    // to every window caption.
    setApplicationName(QStringLiteral("Configuração do sistema"));
    installQtPortuguese(*this);
    GroupBoxFrameStyle::installOver(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Actions run through guarded() and never get here; this is the last
    // net for a handler that was not wrapped.
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        text = errorText(e);
    } catch (...) {
        text = QStringLiteral("Erro desconhecido.");
    }
    try {
        ui().showError(text);
    } catch (...) {
        qWarning("%s", qPrintable(text)); // no window to show it in
    }
    return false;
}

} // namespace zop
