#pragma once

#include "screens/terminal/frmterminal.h"

#include <QTest>

namespace zop::test {

// Shows the terminal screen and waits until its term texts were read (from
// the file service they are read once the window shows), as an operator
// waits before typing into them.
inline bool showRead(screens::Tfrmterminal& form)
{
    form.show();
    return QTest::qWaitFor([&] { return !form.readingTerms(); }, 30000);
}

} // namespace zop::test
