// Included by a test file just before its main(): all test files are linked
// into one program, where each main() becomes zop_main_<test name> (the name
// comes from the build) and the program's own main() picks one.
#pragma once

#ifndef ZOP_TEST_NAME
#error "ZOP_TEST_NAME names the test being built"
#endif

#define ZOP_TEST_JOIN2(a, b) a##b
#define ZOP_TEST_JOIN(a, b) ZOP_TEST_JOIN2(a, b)
#define main ZOP_TEST_JOIN(zop_main_, ZOP_TEST_NAME)
