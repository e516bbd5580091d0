// The load driver: many terminals, each a process of its own, saving the
// shop's shared records through the screens on one PostgreSQL server.
//   zop_load [TERMINALS] [SAVES] [--reinicio] --servidor DIR --pasta DIR
//            [--reinicio-comando COMMAND] [--exigir]
// (scripts/load.sh starts a throwaway server and passes these), and, for
// each terminal it starts itself:
//   zop_load terminal ID TERMINALS SAVES FOLDER HOST PORT USER DATABASE
#include "coordinator.h"
#include "terminal.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform's remark on every window shown says nothing here.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

int terminalMain(int argc, char** argv)
{
    qtHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 11) {
        std::fprintf(stderr, "zop_load terminal ID TERMINALS SAVES PAUSE_MS FOLDER HOST PORT USER DATABASE\n");
        return 2;
    }
    zop::load::TerminalOptions o;
    o.id = a[2].toInt();
    o.terminals = a[3].toInt();
    o.saves = a[4].toInt();
    o.pauseMs = a[5].toInt();
    o.workingFolder = a[6];
    o.shop.host = a[7];
    o.shop.port = a[8].toInt();
    o.shop.user = a[9];
    o.shop.database = a[10];
    o.shop.password = qEnvironmentVariable("ZOP_CARGA_SENHA");
    return zop::load::runTerminal(o);
}

int coordinatorMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zop::load::CoordinatorOptions o;
    QStringList numbers;
    bool pauseOk = true;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        const QString& arg = a[i];
        auto next = [&] { return i + 1 < a.size() ? a[++i] : QString(); };
        if (arg == QLatin1String("--reinicio"))
            o.restart = true;
        else if (arg == QLatin1String("--exigir"))
            o.require = true;
        else if (arg == QLatin1String("--servidor"))
            o.serverFolder = next();
        else if (arg == QLatin1String("--pasta"))
            o.workRoot = next();
        else if (arg == QLatin1String("--reinicio-comando"))
            o.restartCommand = next();
        else if (arg == QLatin1String("--pausa"))
            o.pauseMs = next().toInt(&pauseOk);
        else
            numbers << arg;
    }
    bool ok1 = true, ok2 = true;
    if (numbers.size() > 0)
        o.terminals = numbers[0].toInt(&ok1);
    if (numbers.size() > 1)
        o.saves = numbers[1].toInt(&ok2);
    if (!ok1 || !ok2 || numbers.size() > 2 || o.terminals < 1 || o.saves < 1 || o.serverFolder.isEmpty()
        || o.workRoot.isEmpty() || (o.restart && o.restartCommand.isEmpty()) || !pauseOk || o.pauseMs < 0) {
        std::fprintf(stderr, "usage: zop_load [TERMINALS] [SAVES] [--reinicio] --servidor DIR --pasta DIR "
                             "[--reinicio-comando COMMAND] [--pausa MS] [--exigir]\n");
        return 2;
    }
    return zop::load::runCoordinator(o);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("terminal"))
        return terminalMain(argc, argv);
    return coordinatorMain(argc, argv);
}
