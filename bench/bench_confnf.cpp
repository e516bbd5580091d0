// The transmission settings file: creating the second data module at
// start-up in a folder without confnf.xml (the file is written) and with one
// (the file is read), and a load plus a save of the file. Prints the median,
// minimum and maximum of several runs, in milliseconds.
//   bench_confnf [runs]
#include "data/dmacbr.h"
#include "data/transmissionsettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void report(const char* name, QList<double> times)
{
    std::sort(times.begin(), times.end());
    const auto n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-34s median %8.3f ms   min %8.3f ms   max %8.3f ms   (%lld runs)\n", name, median, times.first(),
                times.last(), static_cast<long long>(n));
}

// Milliseconds of each run; `prepare` runs before each, outside the clock.
QList<double> timed(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        times << clock.nsecsElapsed() / 1e6;
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 101;

    std::unique_ptr<QTemporaryDir> folder;
    const auto freshFolder = [&] { folder = std::make_unique<QTemporaryDir>(); };
    const auto startUp = [&] { zop::Tdmacbr module(folder->path()); };

    const QList<double> withoutFile = timed(runs, freshFolder, startUp);

    QTemporaryDir used;
    { zop::TransmissionSettings first(used.path()); } // leaves the file as a first start does
    const QList<double> withFile = timed(runs, [] {}, [&] { zop::Tdmacbr module(used.path()); });

    const QList<double> loadAndSave = timed(runs, [] {}, [&] {
        zop::TransmissionSettings settings(used.path());
        zop::db::MemoryRecord next = settings.record();
        next.setValue(QStringLiteral("TimeOut"), 20000);
        settings.write(next);
    });

    report("start-up, no confnf.xml", withoutFile);
    report("start-up, confnf.xml present", withFile);
    report("load and save of confnf.xml", loadAndSave);
    return 0;
}
