#pragma once

// Parts of the program that need large libraries of their own (libcurl, NSS
// and OpenSSL, CUPS, Zint) live in modules, loaded at their first use, so
// that the program starts without those libraries. A module exports one
// table of functions; the program calls them through forwarders with the
// usual names and headers.
//
// A module is the file libconfigsistema-<name>.so, found through the
// program's run path: the build's lib/configsistema folder, or the
// installed one beside the program's bin folder.

namespace zop::modules {

// The table the module exports; loaded once. Throws zop::Error naming the
// module and the loader's reason when it cannot be loaded.
const void* tableOf(const char* name);

template<class Table> const Table& load(const char* name)
{
    return *static_cast<const Table*>(tableOf(name));
}

} // namespace zop::modules

// In a module: exports its table.
#define ZOP_MODULE_TABLE(table)                                                                          \
    extern "C" __attribute__((visibility("default"))) const void* zop_module_table() { return &(table); }
