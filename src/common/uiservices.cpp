#include "uiservices.h"

#include "errors.h"

namespace zop {

namespace {
UiServices* current = nullptr;
}

UiServices& ui()
{
    if (!current)
        throw Error(QStringLiteral("Nenhuma interface com o operador foi instalada."));
    return *current;
}

void setUi(UiServices* services)
{
    current = services;
}

void say(const QString& message)
{
    ui().beep();
    ui().alerta(message, 0);
}

bool ask(const QString& question)
{
    ui().beep();
    return ui().alerta(question, 1);
}

} // namespace zop
