// conectabd followed by reading the `path` record, on a data folder and on
// the PostgreSQL server, as medians over repeated runs. The server is the
// throwaway one that scripts/bench.sh starts on 127.0.0.1.
#include "common/errors.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace zop;
using namespace zop::test;

namespace {

double medianMs(TestTerminal& t, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!t.dm().conectabd())
            throw Error(t.dm().lastConnectionError());
        t.dm().tblpath.fieldText(QStringLiteral("dados"));
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int runs = 50;
    ScriptedUi ui;
    try {
        TestTerminal local;
        local.connectFresh(Engine::Sqlite);
        out << "conectabd + path, data folder: median " << QString::number(medianMs(local, runs), 'f', 2)
            << " ms over " << runs << " runs" << Qt::endl;
    } catch (const std::exception& e) {
        out << "data folder: " << errorText(e) << Qt::endl;
        return 1;
    }
    try {
        TestTerminal remote;
        remote.connectFresh(Engine::Postgres);
        out << "conectabd + path, PostgreSQL on 127.0.0.1: median " << QString::number(medianMs(remote, runs), 'f', 2)
            << " ms over " << runs << " runs" << Qt::endl;
    } catch (const std::exception& e) {
        out << "PostgreSQL: " << errorText(e) << " (run through scripts/bench.sh, which starts the server)" << Qt::endl;
        return 1;
    }
    return 0;
}
