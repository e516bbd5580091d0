#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zop::test {

// A virtual X server of our own for running the real program. It takes a
// free display number itself and listens on no network port.
class XvfbServer {
public:
    XvfbServer() = default;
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
    QProcess server_;
    QString display_;
    QString error_;
};

} // namespace zop::test
