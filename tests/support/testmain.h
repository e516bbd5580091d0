// Included by a test file just before its main(): all test files are linked
// into one program, where each main() is registered under the file's name
// (tst_<what it tests>) and the program's own main() runs the one asked for.
// The name comes from the file itself, so test files can share a unit; for
// the same reason this header has no include guard.

#include "support/testprogram.h"

#ifndef ZOP_TEST_ENTRY
#define ZOP_TEST_JOIN2(a, b) a##b
#define ZOP_TEST_JOIN(a, b) ZOP_TEST_JOIN2(a, b)
// `int main(int argc, char** argv)` becomes a declaration, the file's
// registration and a function of a name no other file of the unit uses,
// kept to the unit (counters start again in every unit).
#define ZOP_TEST_ENTRY(n)                                                                                   \
    ZOP_TEST_JOIN(zop_test_unused_, n)();                                                                   \
    static int ZOP_TEST_JOIN(zop_test_main_, n)(int, char**);                                                      \
    [[maybe_unused]] static const bool ZOP_TEST_JOIN(zop_test_registered_, n) =                             \
        ::zop::test::add(__FILE__, &ZOP_TEST_JOIN(zop_test_main_, n));                                      \
    int ZOP_TEST_JOIN(zop_test_main_, n)
#define ZOP_TEST_ENTRY_AT(n) ZOP_TEST_ENTRY(n)
#endif

#undef main
#define main ZOP_TEST_ENTRY_AT(__COUNTER__)
