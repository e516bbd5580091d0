// Where the start-up's time goes: each step of the program's own start, as
// its main() takes them, timed in a fresh process per run (so that nothing
// is warm but the disk cache), on a virtual X server, in an empty working
// folder and in one in use, beside the bare program's same steps. The time
// before main() is mostly the dynamic loader's.
//   bench_startupphases [runs]
#include "app/application.h"
#include "app/frmprinc.h"
#include "app/qtuiservices.h"
#include "common/uiservices.h"
#include "common/workingfolder.h"
#include "data/dm.h"
#include "data/dmacbr.h"
#include "baremenu.h"
#include "monotonic.h"
#include "pairs.h"
#include "support/xvfb.h"

#include <QCoreApplication>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cstring>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using zop::bench::nowMs;

// Prints one "step ms" line per step: its time since the step before.
class Steps {
public:
    Steps() : last_(nowMs()) { std::printf("main at %.3f\n", last_); }
    void operator()(const char* what)
    {
        const double t = nowMs();
        std::printf("%s %.3f\n", what, t - last_);
        last_ = t;
    }
    // The last step: the window exposed and its first paint done.
    void untilPainted(QApplication& app, QWidget& window)
    {
        while (!window.isVisible() || !window.windowHandle() || !window.windowHandle()->isExposed())
            app.processEvents(QEventLoop::WaitForMoreEvents, 5);
        app.processEvents();
        (*this)("until exposed and painted");
        std::fflush(stdout);
    }

private:
    double last_;
};

// One start, in this process.
int runOnce(int argc, char** argv, const QString& folder)
{
    Steps step;
    zop::QtUiServices services;
    zop::setUi(&services);
    zop::Application app(argc, argv);
    step("QApplication");
    zop::setWorkingFolder(folder);
    zop::Tfrmprinc frmprinc;
    step("main menu built");
    // As main() does: the menu shown and painted, then the data modules.
    frmprinc.show();
    step("show");
    step.untilPainted(app, frmprinc);
    zop::Tdm dm(zop::workingFolder());
    step("data module (local database)");
    zop::Tdmacbr dmacbr(zop::workingFolder());
    step("transmission settings");
    std::fflush(stdout);
    return 0;
}

// The bare program's same steps.
int runBare(int argc, char** argv)
{
    Steps step;
    QApplication app(argc, argv);
    step("QApplication");
    QDialog menu;
    zop::bench::buildBareMenu(menu);
    step("main menu built");
    menu.show();
    step("show");
    step.untilPainted(app, menu);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--once") == 0)
        return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    zop::test::XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    QProcessEnvironment env = server.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // Each step's figures, for the program and for the bare one.
    auto measure = [&](const char* what, const std::function<QString()>& folder) {
        std::vector<QString> order;
        std::map<QString, std::vector<double>> figures[2];
        auto once = [&](int side, const QStringList& arguments) {
            QProcess child;
            child.setProcessEnvironment(env);
            const double started = nowMs();
            child.start(QCoreApplication::applicationFilePath(), arguments);
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "the start failed:\n%s\n", child.readAllStandardError().constData());
                std::exit(1);
            }
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                const int space = line.lastIndexOf(' ');
                if (space <= 0)
                    continue;
                QString step = QString::fromUtf8(line.left(space));
                double ms = line.mid(space + 1).toDouble();
                if (step == QLatin1String("main at")) {
                    step = QStringLiteral("start of the process until main()");
                    ms -= started;
                }
                if (std::find(order.begin(), order.end(), step) == order.end())
                    order.push_back(step);
                figures[side][step].push_back(ms);
            }
        };
        for (int i = 0; i <= runs; ++i) {
            if (i % 2 == 0) {
                once(0, {QStringLiteral("--once"), folder()});
                once(1, {QStringLiteral("--bare")});
            } else {
                once(1, {QStringLiteral("--bare")});
                once(0, {QStringLiteral("--once"), folder()});
            }
            if (i == 0) // the first pair only warms the disk cache
                figures[0].clear(), figures[1].clear();
        }
        std::printf("start-up steps, %s, median [min-max] of %d runs; the bare program's same step beside\n", what, runs);
        for (const QString& step : order) {
            const zop::bench::Spread s = zop::bench::spreadOf(figures[0][step]);
            std::printf("  %-38s %7.2f ms [%.2f-%.2f]", qPrintable(step), s.median, s.min, s.max);
            if (figures[1].count(step)) {
                const zop::bench::Spread b = zop::bench::spreadOf(figures[1][step]);
                std::printf("   bare %7.2f ms [%.2f-%.2f]", b.median, b.min, b.max);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    };

    std::vector<std::unique_ptr<QTemporaryDir>> empties;
    measure("empty folder (a first start)", [&] {
        empties.push_back(std::make_unique<QTemporaryDir>());
        return empties.back()->path();
    });
    // A folder in use: its local database and settings file made by a start.
    QTemporaryDir used;
    {
        zop::Tdm module(used.path());
    }
    measure("folder in use", [&] { return used.path(); });
    return 0;
}
