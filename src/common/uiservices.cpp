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

} // namespace zop
