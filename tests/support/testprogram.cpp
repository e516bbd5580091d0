#include "testprogram.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace zop::test {

namespace {
QString runningTest;
}

QStringList thisTestArguments()
{
    return {runningTest};
}

int run(const Entry* entries, int count, int argc, char** argv)
{
    if (argc >= 2) {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(entries[i].name, argv[1]) != 0)
                continue;
            // The test sees its own name where a program of its own would
            // have it: tests derive loopback addresses and folders from it.
            runningTest = QString::fromLatin1(argv[1]);
            QCoreApplication::setApplicationName(runningTest);
            argv[1] = argv[0];
            return entries[i].main(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:", argc > 0 ? argv[0] : "");
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, " %s", entries[i].name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace zop::test
