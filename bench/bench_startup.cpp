// Whole-process start-up of the real program until its main menu is mapped
// on the X server, in an empty working folder and in one already in use,
// against a bare Qt Widgets program with a dialog of nine buttons. The time
// is taken from the server's own MapNotify (the root window's substructure
// events), and the peak memory from the kernel's accounting of the ended
// process, ended once its start has settled. Each pair runs the two in turn,
// in alternating order, on an X server of its own on a display it picks free;
// a program that ends before it maps a window is reported at once with its
// error output.
//   bench_startup [runs]
#include "data/dm.h"
#include "monotonic.h"
#include "pairs.h"
#include "support/processidle.h"
#include "support/xvfb.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zop::bench::nowMs;

struct Start {
    double ms = -1;  // until the first window was mapped
    double peakMb = 0; // largest resident size of the process
};

class Display {
public:
    explicit Display(const QString& name)
    {
        connection_ = xcb_connect(name.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the X server");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    int fd() const { return xcb_get_file_descriptor(connection_); }
    // Whether a top-level window was mapped among the events waiting.
    bool mapped()
    {
        bool seen = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                seen = seen || !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            free(e);
        }
        return seen;
    }

private:
    xcb_connection_t* connection_;
};

// Starts the program in the folder and waits for its first mapped window.
Start startOnce(Display& x, const QString& displayName, const char* program, const QString& folder)
{
    x.mapped(); // nothing earlier counts
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const std::string dir = folder.toStdString();
    const std::string display = "DISPLAY=" + displayName.toStdString();
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        putenv(const_cast<char*>(display.c_str()));
        putenv(const_cast<char*>("QT_QPA_PLATFORM=xcb"));
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    Start s;
    std::string errors;
    int status = 0;
    bool ended = false;
    rusage usage{};
    while (s.ms < 0 && !ended) {
        pollfd fds[2] = {{x.fd(), POLLIN, 0}, {err[0], POLLIN, 0}};
        poll(fds, 2, 20);
        if (x.mapped())
            s.ms = nowMs() - start;
        char buf[4096];
        if (fds[1].revents & POLLIN) {
            const ssize_t n = read(err[0], buf, sizeof buf);
            if (n > 0)
                errors.append(buf, size_t(n));
        }
        ended = wait4(pid, &status, WNOHANG, &usage) == pid;
        if (!ended && nowMs() - start > 60000)
            break;
    }
    // The peak is read once the start has settled (no CPU used for a while),
    // not at the mapping: the program shows its menu before it opens its
    // data, and what it opens after counts too.
    if (!ended)
        zop::test::waitUntilIdle(pid);
    if (!ended) {
        kill(pid, SIGTERM);
        wait4(pid, &status, 0, &usage);
    }
    char buf[4096];
    ssize_t n;
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    while ((n = read(err[0], buf, sizeof buf)) > 0)
        errors.append(buf, size_t(n));
    close(err[0]);
    if (s.ms < 0) {
        std::fprintf(stderr, "%s in %s ended without a window (status %d):\n%s\n", program, qPrintable(folder), status,
                     errors.c_str());
        std::exit(1);
    }
    s.peakMb = double(usage.ru_maxrss) / 1024.0;
    return s;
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

void measure(const char* what, int runs, Display& x, const QString& display, const std::function<QString()>& folder)
{
    zop::bench::Pairs time, memory;
    QTemporaryDir bareFolder;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so neither side always comes second, after the other warmed the caches.
        Start a, b;
        if (i % 2 == 0) {
            a = startOnce(x, display, CONFIGSISTEMA_PROGRAM, folder());
            b = startOnce(x, display, BARE_MENU_PROGRAM, bareFolder.path());
        } else {
            b = startOnce(x, display, BARE_MENU_PROGRAM, bareFolder.path());
            a = startOnce(x, display, CONFIGSISTEMA_PROGRAM, folder());
        }
        time.measured.push_back(a.ms);
        time.floor.push_back(b.ms);
        time.ratio.push_back(a.ms / b.ms);
        memory.measured.push_back(a.peakMb);
        memory.floor.push_back(b.peakMb);
        memory.ratio.push_back(a.peakMb / b.peakMb);
    }
    zop::bench::printPairs(qPrintable(QStringLiteral("start-up to the menu, %1").arg(QLatin1String(what))), "ms", time, 1.3);
    zop::bench::printPairs(qPrintable(QStringLiteral("peak memory at the menu, %1").arg(QLatin1String(what))), "MB", memory,
                           1.3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Each start varies by tens of milliseconds: enough pairs that the median holds still.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 31;

    zop::test::XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    Display x(server.display());

    // Warm the disk cache for both, outside the figures.
    {
        QTemporaryDir warm;
        startOnce(x, server.display(), CONFIGSISTEMA_PROGRAM, warm.path());
        startOnce(x, server.display(), BARE_MENU_PROGRAM, warm.path());
    }

    std::vector<std::unique_ptr<QTemporaryDir>> empties;
    measure("empty folder", runs, x, server.display(), [&] {
        empties.push_back(std::make_unique<QTemporaryDir>());
        return empties.back()->path();
    });

    QTemporaryDir used;
    populate(used.path());
    measure("folder in use", runs, x, server.display(), [&] { return used.path(); });
    return 0;
}
