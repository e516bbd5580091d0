// check_includes layers|cycles <source folder>: fails, listing what it
// found, when an include points to a layer above its own or when units
// include each other in a cycle.
#include "includecheck.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() != 3 || (args[1] != u"layers" && args[1] != u"cycles")) {
        out << "usage: check_includes layers|cycles <source folder>\n";
        return 2;
    }
    const auto includes = zop::includecheck::quotedIncludes(args[2]);
    if (args[1] == u"layers") {
        const QStringList problems = zop::includecheck::layerViolations(includes);
        for (const QString& p : problems)
            out << p << '\n';
        out << "includes to a layer not allowed: " << problems.size() << " of " << includes.size() << '\n';
        return problems.isEmpty() ? 0 : 1;
    }
    const QStringList cycles = zop::includecheck::includeCycles(includes);
    for (const QString& c : cycles)
        out << c << '\n';
    out << "include cycles: " << cycles.size() << " (" << includes.size() << " includes read)\n";
    return cycles.isEmpty() ? 0 : 1;
}
