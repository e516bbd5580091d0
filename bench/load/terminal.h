#pragma once

#include "data/database.h"

#include <QString>

namespace zop::load {

struct TerminalOptions {
    int id = 0;
    int terminals = 1;
    int saves = 0;
    int pauseMs = 0; // mean pause before each save, drawn from 0 to twice this
    QString workingFolder;
    db::ServerLocation shop; // the shop's database, as the terminal's `path` names it
};

// One terminal of the load: its own working folder and data module,
// pointed at the shop's database. It says "pronto" once set up, waits for
// a line on its input, then makes its saves through the screens, one line
// per event on its output (see protocol.h), and waits for a last line
// before it ends, holding its connection as an idle terminal does.
int runTerminal(const TerminalOptions& options);

} // namespace zop::load
