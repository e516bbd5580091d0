#pragma once

#include <QStringList>

// A test program holds the tests of one folder; its first argument names
// the test to run.
namespace zop::test {

struct Entry {
    const char* name;
    int (*main)(int, char**);
};

int run(const Entry* entries, int count, int argc, char** argv);

// What the test program needs in front of Qt Test's arguments to run the
// test that is running now again (its name).
QStringList thisTestArguments();

template <int N>
int run(const Entry (&entries)[N], int argc, char** argv)
{
    return run(entries, N, argc, argv);
}

} // namespace zop::test
