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
//
// Each module's functions are listed once, beside its table:
//   #define ZOP_<MODULE>_FUNCTIONS(X) X(result, name, (parameters), (arguments)) ...
// and that list is expanded into the table (ZOP_MODULE_TABLE_TYPE), the
// program's forwarders (ZOP_MODULE_FORWARDER), the declarations of the
// module's own functions, in namespace `impl` beside the forwarders
// (ZOP_MODULE_IMPL_DECLARATION), and the module's table (ZOP_MODULE_ENTRY).
// The table's version is a hash of the list, so a module built from another
// list is refused instead of being called through the wrong table.

#include <cstddef>
#include <type_traits>

namespace zop::modules {

constexpr unsigned versionOf(const char* list)
{
    unsigned hash = 2166136261u; // FNV-1a
    for (; *list; ++list)
        hash = (hash ^ static_cast<unsigned char>(*list)) * 16777619u;
    return hash;
}

// The table the module exports; loaded once. Throws zop::Error naming the
// module's file and the reason when it cannot be loaded or its table has
// another version than `version`.
const void* tableOf(const char* name, unsigned version);

template<class Table> const Table& load(const char* name)
{
    static_assert(std::is_standard_layout_v<Table> && offsetof(Table, version) == 0,
                  "the loader reads the version first");
    return *static_cast<const Table*>(tableOf(name, Table::listVersion));
}

} // namespace zop::modules

#define ZOP_MODULE_POINTER(result, name, parameters, arguments) result(*name) parameters;
#define ZOP_MODULE_SIGNATURE(result, name, parameters, arguments) #result " " #name #parameters ";"
#define ZOP_MODULE_IMPL_DECLARATION(result, name, parameters, arguments) result name parameters;
#define ZOP_MODULE_FORWARDER(result, name, parameters, arguments)                                        \
    result name parameters { return module().name arguments; }
#define ZOP_MODULE_ENTRY(result, name, parameters, arguments) &impl::name,

// The table of a module whose functions `list` names; the version comes first.
#define ZOP_MODULE_TABLE_TYPE(Table, list)                                                               \
    struct Table {                                                                                       \
        static constexpr unsigned listVersion = zop::modules::versionOf(list(ZOP_MODULE_SIGNATURE));     \
        unsigned version;                                                                                \
        list(ZOP_MODULE_POINTER)                                                                         \
    };                                                                                                   \
    namespace impl {                                                                                     \
    list(ZOP_MODULE_IMPL_DECLARATION)                                                                    \
    }

// In a module: exports its table, defined from the list in the namespace of
// the table type, next to `impl`.
#define ZOP_MODULE_TABLE(Table, list)                                                                    \
    namespace {                                                                                          \
    const Table moduleTable{Table::listVersion, list(ZOP_MODULE_ENTRY)};                                 \
    }                                                                                                    \
    extern "C" __attribute__((visibility("default"))) const void* zop_module_table() { return &moduleTable; }
