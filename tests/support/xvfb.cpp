/*
 * Runs a private Xvfb process and, for tests with widgets, runs the test program again on its
 * display. Starting has two stages: read the display number the server chose, then probe with a
 * real client until one is answered. The environment built from that number is what ties each
 * child process to this server. The re-run is marked by an environment variable, so the inner
 * process runs the tests instead of starting another server.
 */
#include "xvfb.h"

#include "testprogram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

namespace zop::test {

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(const QStringList& extra)
{
    // -displayfd: the server picks a free display and writes its number to stdout.
    server_.setProgram(QStringLiteral("Xvfb"));
    // -noreset: a server whose last client left would otherwise reset, and
    // refuse the next program that connects meanwhile.
    server_.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height())}
                         + extra);
    server_.start();
    if (!server_.waitForStarted(10000)) {
        error_ = QStringLiteral("Xvfb: ") + server_.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    // The output is gathered in short waits until the line is complete, since the number may
    // arrive in pieces. A server that exits ends the loop before the 30 seconds are over.
    while (!out.contains('\n') && !deadline.hasExpired() && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(200);
        out += server_.readAllStandardOutput();
    }
    const QString number = QString::fromLatin1(out).trimmed();
    if (number.isEmpty()) {
        error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        stop();
        return false;
    }
    // A server that wrote "42" and a line end gives the display ":42".
    display_ = QLatin1Char(':') + number;
    // The number comes before the server takes clients at once under load:
    // wait until a client gets an answer, so the program never races it.
    const QDeadlineTimer ready(30000);
    while (!answers()) {
        if (ready.hasExpired() || server_.state() != QProcess::Running) {
            error_ = QStringLiteral("Xvfb on %1 never answered: ").arg(display_)
                + QString::fromLocal8Bit(server_.readAllStandardError());
            stop();
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

bool XvfbServer::answers() const
{
    // Asking for the root window makes xwininfo connect to the display, so exit code 0 means that
    // a client was served.
    QProcess probe;
    probe.setProcessEnvironment(environment());
    probe.start(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

void XvfbServer::stop()
{
    // Stopping twice does no harm: the failure paths of start(), runOnXvfb() and the destructor
    // may all come here.
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

QProcessEnvironment XvfbServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString XvfbServer::windowTree() const
{
    QProcess info;
    info.setProcessEnvironment(environment());
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!info.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(info.readAllStandardOutput());
}

bool XvfbServer::hasWindow(const QString& caption) const
{
    return windowTree().contains(QLatin1Char('"') + caption + QStringLiteral("\":"));
}

int runOnXvfb(int argc, char** argv, const std::function<int(int, char**)>& tests, QSize screen)
{
    const char* onDisplay = "ZOP_TEST_ON_XVFB";
    // Set only in the environment of the inner process below, where it ends the recursion.
    if (qEnvironmentVariableIsSet(onDisplay))
        return tests(argc, argv);
    QCoreApplication app(argc, argv);
    XvfbServer x(screen);
    if (!x.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.error()));
        return 1;
    }
    QProcessEnvironment env = x.environment();
    env.insert(QLatin1String(onDisplay), QStringLiteral("1"));
    QProcess self;
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::ForwardedChannels);
    // run() took the test's name out of the arguments, so it is put in front again. Without it the
    // inner process would not know which test to run.
    self.start(QCoreApplication::applicationFilePath(), thisTestArguments() + app.arguments().mid(1));
    if (!self.waitForStarted(10000)) {
        std::fprintf(stderr, "%s\n", qPrintable(self.errorString()));
        return 1;
    }
    // No time limit here: the tests may take as long as they need.
    self.waitForFinished(-1);
    x.stop();
    // A crashed inner process has no exit code of its own to pass on and counts as 1.
    return self.exitStatus() == QProcess::NormalExit ? self.exitCode() : 1;
}

} // namespace zop::test
