#pragma once

class QWidget;

namespace zop {

class Tdm;

// Shows the window and lets it be painted before the start goes on (at most
// `boundMs`). What the operator types or clicks meanwhile waits for the
// event loop, so nothing of the start is missing when it is handled.
void showFirst(QWidget& window, int boundMs = 300);

// Tells, over the menu, each start-up step that failed, naming the file and
// why. A local database that another program holds is offered again until
// it opens or the operator lets it be (a guarded button tries it again).
void reportStartupProblems(Tdm& module);

} // namespace zop
