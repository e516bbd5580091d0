// The list of screens, one line each, for the binding check.
#include "framework/screen.h"

namespace zop::screens {

const std::vector<ScreenEntry>& allScreens()
{
    static const std::vector<ScreenEntry> list{
    };
    return list;
}

} // namespace zop::screens
