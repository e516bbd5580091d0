#include "guarded.h"

#include "errors.h"
#include "uiservices.h"

#include <QAbstractButton>

namespace zop {

bool guarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Cancelled&) {
        // the operator's own choice: nothing to show
    } catch (const std::exception& e) {
        ui().showError(errorText(e));
    }
    return false;
}

void onClick(QAbstractButton* button, std::function<void()> action)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] { guarded(action); });
}

} // namespace zop
