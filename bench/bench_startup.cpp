// Whole-process start-up of the real program until its main menu is on the
// screen, in an empty working folder and in one already in use. Prints the
// median, minimum and maximum of several runs, in milliseconds.
//   bench_startup [program] [runs]
#include "support/xvfb.h"
#include "data/dm.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

const QString caption = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);

// Milliseconds from the start of the process until its main window exists; -1 on failure.
double startOnce(zop::test::XvfbServer& x, const QString& program, const QString& folder)
{
    QProcess p;
    p.setProcessEnvironment(x.environment());
    p.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    double ms = -1;
    while (clock.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        if (x.hasWindow(caption)) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    return ms;
}

// A working folder as a terminal in use has it: the local database with its
// settings record and printer models, the settings file and the temp folder.
void populate(const QString& folder)
{
    zop::Tdm module(folder);
    module.tblpath.open();
    module.tblpath.edit();
    module.tblpath.setBoolean(QStringLiteral("local"), true);
    module.tblpath.setText(QStringLiteral("dados"), folder);
    module.tblpath.setText(QStringLiteral("ipserver"), QStringLiteral("127.0.0.1"));
    module.tblpath.post();
    module.tblgaveta.open();
    for (int i = 1; i <= 200; ++i) {
        module.tblgaveta.append();
        module.tblgaveta.setText(QStringLiteral("descricao"), QStringLiteral("Modelo %1").arg(i));
        module.tblgaveta.post();
    }
}

void report(const char* name, QList<double> times)
{
    if (times.contains(-1.0)) {
        std::printf("%-24s failed: the main window did not appear\n", name);
        return;
    }
    std::sort(times.begin(), times.end());
    const auto n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-24s median %8.1f ms   min %8.1f ms   max %8.1f ms   (%lld runs)\n", name, median,
                times.first(), times.last(), static_cast<long long>(n));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.size() > 1 ? args[1] : QCoreApplication::applicationDirPath() + QStringLiteral("/../src/configsistema");
    const int runs = args.size() > 2 ? args[2].toInt() : 11;

    zop::test::XvfbServer x;
    if (!x.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.error()));
        return 1;
    }

    QList<double> empty;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir folder;
        empty << startOnce(x, program, folder.path());
    }

    QTemporaryDir used;
    populate(used.path());
    startOnce(x, program, used.path()); // settles the files as a real run leaves them
    QList<double> populated;
    for (int i = 0; i < runs; ++i)
        populated << startOnce(x, program, used.path());

    report("start-up, empty folder", empty);
    report("start-up, folder in use", populated);
    return 0;
}
