// The list of screens, one line each, for the binding check.
#include "database/frmbd.h"
#include "framework/screen.h"
#include "terminal/frmconfigtef.h"
#include "terminal/frmterminal.h"

namespace zop::screens {

const std::vector<ScreenEntry>& allScreens()
{
    static const std::vector<ScreenEntry> list{
        {"Tfrmbd", [] { return std::make_unique<Tfrmbd>(); }},
        {"Tfrmterminal", [] { return std::make_unique<Tfrmterminal>(); }},
        {"Tfrmconfigtef", [] { return std::make_unique<Tfrmconfigtef>(); }},
    };
    return list;
}

} // namespace zop::screens
