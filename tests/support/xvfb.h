#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace zop::test {

// A virtual X server of our own for running the real program. It takes a
// free display number itself and listens on no network port.
class XvfbServer {
public:
    // A screen the size of a common office display unless told otherwise.
    explicit XvfbServer(QSize screen = QSize(1024, 768)) : screen_(screen) {}
    ~XvfbServer();

    // False (with the reason in error()) when Xvfb cannot be started.
    // `extra` goes to the server's command line ("-ac" lets clients of
    // another local user in; it still listens on no network port).
    bool start(const QStringList& extra = {});
    void stop();
    QString display() const { return display_; }
    QString error() const { return error_; }

    // The environment for a program shown on this display.
    QProcessEnvironment environment() const;
    // `xwininfo -root -tree` of the display.
    QString windowTree() const;
    // Whether a window with exactly this caption exists.
    bool hasWindow(const QString& caption) const;
    // Whether the server answers a client now.
    bool answers() const;

private:
    QSize screen_;
    QProcess server_;
    QString display_;
    QString error_;
};

// For a test program whose widgets must be seen as a person sees them: it
// starts a virtual X server of its own and runs itself again there, where
// `tests` runs (with the display set and the xcb platform). Returns the
// tests' exit code. `screen` is the size of the server's screen.
int runOnXvfb(int argc, char** argv, const std::function<int(int, char**)>& tests,
              QSize screen = QSize(1024, 768));

} // namespace zop::test
