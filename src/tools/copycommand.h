#pragma once

namespace zop::tools {

// "exportar" or "importar" as the first argument.
bool isCopyCommand(int argc, char** argv);

// "configsistema-admin exportar ARQUIVO [--senha]" and
// "configsistema-admin importar ARQUIVO [--tudo] [--senha]", run in a
// terminal's working folder. The passphrase is read from standard input.
// Exit codes: 0 done (also when nothing differed), 1 refused or failed
// (nothing written), 2 bad arguments.
int copyCommand(int argc, char** argv);

} // namespace zop::tools
