#pragma once

#include <QStringList>

// The test program holds every test file; its first argument names the
// test to run.
namespace zop::test {

using TestMain = int (*)(int, char**);

// Registers a test file's main() under the file's name without folder and
// extension; returns true so that it can initialise a static.
bool add(const char* sourceFile, TestMain main);

// Runs the test that argv[1] names with the rest of the arguments.
int run(int argc, char** argv);

// What the test program needs in front of Qt Test's arguments to run the
// test that is running now again (its name); nothing in a program that is
// not the test program.
QStringList thisTestArguments();

} // namespace zop::test
