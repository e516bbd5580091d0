#pragma once

#include <QStringList>

namespace zop::tools {

// "configsistema-admin testar-sefaz [--modelo 55|65] [--uf UF] [--ambiente 1|2]":
// the service-status test of the issuer screen, from this terminal's working
// folder. `arguments` follow the subcommand. Exit code 0 only for cStat 107.
int testarSefaz(const QStringList& arguments);

} // namespace zop::tools
