// The PIX screen's open, from pressing "PIX e Pin-Pad" on the menu to the
// screen's window exposed by a virtual X server of its own. The first open
// of a run, each in a process of its own with the menu up (the screen loads
// what it loads once a run), against a bare process that makes a one-row
// select on an open connection and shows a dialog of as many controls of the
// same Qt classes; and later opens in one run against the same select and
// dialog in one process. Both sides draw with the program's style. Pairs
// run in alternating order.
//   bench_pixscreen [runs]
#include "app/application.h"
#include "app/frmprinc.h"
#include "baredialogs.h"
#include "baremenu.h"
#include "common/errors.h"
#include "pairs.h"
#include "support/scriptedui.h"
#include "support/testdb.h"
#include "support/xvfb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>

using namespace zop;
using namespace zop::test;
using namespace zop::bench;

namespace {

double pressToScreenMs(ScriptedUi& ui, Tfrmprinc& menu, Controls* seen = nullptr)
{
    double shownAt = -1;
    QElapsedTimer clock;
    ui.modalHandlers.enqueue([&](QDialog& screen) {
        showUntilExposed(screen); // it loaded when it was shown
        shownAt = clock.nsecsElapsed() / 1e6;
        if (seen)
            *seen = controlsOf(screen);
        screen.reject();
    });
    clock.start();
    menu.button(QStringLiteral("btnpix"))->click();
    if (shownAt < 0)
        throw Error(QStringLiteral("the PIX screen did not open: %1").arg(ui.alertMessages().join(u'\n')));
    return shownAt;
}

// The floor's data: the one-row select of `path` on the terminal's open connection.
double selectPathMs(TestTerminal& t)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q = t.dm().dbdados.run(QStringLiteral("select * from path limit 1"));
    if (!q.next())
        throw Error(QStringLiteral("the select read no row"));
    return clock.nsecsElapsed() / 1e6;
}

// A process of its own: the menu up, one press, the time and the screen's controls printed.
int firstOpen()
{
    ScriptedUi ui;
    TestTerminal t;
    t.setPath({{QStringLiteral("idpdv1"), QStringLiteral("PDV")}});
    Tfrmprinc menu;
    showUntilExposed(menu);
    Controls seen;
    const double ms = pressToScreenMs(ui, menu, &seen);
    std::printf("%.3f %s\n", ms, qPrintable(controlsText(seen)));
    return 0;
}

// Its floor, in a process of its own: a bare menu up, then the select and the dialog.
int bareFirstOpen(const Controls& controls)
{
    TestTerminal t;
    QDialog menu;
    buildBareMenu(menu);
    showUntilExposed(menu);
    QElapsedTimer clock;
    clock.start();
    selectPathMs(t);
    bareDialogs({controls});
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

// Runs this program in one of its roles and reads the first line it prints.
QString runRole(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(QStringLiteral("%1 failed").arg(arguments.join(u' ')));
    return QString::fromUtf8(p.readAllStandardOutput()).section(u'\n', 0, 0);
}

int measure(int runs)
{
    const QString warm = runRole({QStringLiteral("primeira")});
    const Controls controls = controlsFromText(warm.section(u' ', 1));
    const auto first = pairwise(
        runs, [] { return runRole({QStringLiteral("primeira")}).section(u' ', 0, 0).toDouble(); },
        [&] { return runRole({QStringLiteral("piso"), controlsText(controls)}).toDouble(); });
    printPairs("PIX screen, first open of a run", "ms", first, 1.5);

    ScriptedUi ui;
    TestTerminal t;
    t.setPath({{QStringLiteral("idpdv1"), QStringLiteral("PDV")}});
    Tfrmprinc menu;
    showUntilExposed(menu);
    pressToScreenMs(ui, menu);
    bareDialogs({controls});
    const auto later = pairwise(
        runs, [&] { return pressToScreenMs(ui, menu); },
        [&] {
            QElapsedTimer clock;
            clock.start();
            selectPathMs(t);
            bareDialogs({controls});
            return clock.nsecsElapsed() / 1e6;
        });
    printPairs("PIX screen, later open", "ms", later, 1.5);
    std::printf("  floors: %d bare controls, shown until exposed\n", controlCount({controls}));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return runOnXvfb(argc, argv, [](int count, char** arguments) {
        Application app(count, arguments); // the program's own, with its style
        const QStringList a = app.arguments();
        try {
            if (a.size() > 1 && a[1] == QLatin1String("primeira"))
                return firstOpen();
            if (a.size() > 2 && a[1] == QLatin1String("piso"))
                return bareFirstOpen(controlsFromText(a[2]));
            return measure(a.size() > 1 ? std::max(1, a[1].toInt()) : 15);
        } catch (const std::exception& e) {
            std::printf("%s\n", qPrintable(errorText(e)));
            return 1;
        }
    });
}
