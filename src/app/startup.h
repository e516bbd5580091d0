#pragma once

namespace zop {

class Tdm;

// Tells, over the menu, each start-up step that failed, naming the file and
// why. A local database that another program holds is offered again until
// it opens or the operator lets it be (a guarded button tries it again).
void reportStartupProblems(Tdm& module);

} // namespace zop
