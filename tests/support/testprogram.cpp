#include "testprogram.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>

namespace zop::test {

namespace {

QString runningTest;

std::map<std::string, TestMain>& registered()
{
    static std::map<std::string, TestMain> tests;
    return tests;
}

std::string testName(const char* sourceFile)
{
    std::string name(sourceFile);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool add(const char* sourceFile, TestMain main)
{
    if (!registered().emplace(testName(sourceFile), main).second) {
        std::fprintf(stderr, "two test files are named %s\n", testName(sourceFile).c_str());
        std::abort();
    }
    return true;
}

QStringList thisTestArguments()
{
    // A program of its own (a benchmark) needs nothing in front.
    return runningTest.isEmpty() ? QStringList() : QStringList{runningTest};
}

int run(int argc, char** argv)
{
    if (argc >= 2) {
        if (const auto found = registered().find(argv[1]); found != registered().end()) {
            // The test sees its own name where a program of its own would
            // have it: tests derive loopback addresses and folders from it.
            runningTest = QString::fromLatin1(argv[1]);
            QCoreApplication::setApplicationName(runningTest);
            argv[1] = argv[0];
            return found->second(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:", argc > 0 ? argv[0] : "");
    for (const auto& [name, main] : registered())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace zop::test
