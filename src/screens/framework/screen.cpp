#include "screen.h"

#include "common/guarded.h"
#include "common/uiservices.h"

namespace zop::screens {

Screen::Screen(QWidget* parent) : QDialog(parent) {}

void Screen::reload()
{
    loaded_ = true;
    guarded([this] { load(); });
}

void Screen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!loaded_)
        reload();
}

void Screen::openSubScreen(QDialog& sub, bool reloadAfter)
{
    ui().execModal(sub);
    if (reloadAfter)
        reload();
}

} // namespace zop::screens
