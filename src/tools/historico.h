#pragma once

#include <QStringList>

namespace zop::tools {

// "historico [--desde DATA]": the history of changes of this terminal (the
// working folder) and of its shop, newest first, as CSV on the standard
// output. Returns the exit status.
int historico(const QStringList& args);

} // namespace zop::tools
