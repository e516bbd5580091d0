#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zop::test {

class XvfbServer;

// A person's keyboard on a virtual X server: xdotool sends real key events
// (XTEST) to the window that has the input focus. Windows are found by their
// exact caption, as xwininfo lists them.
class XKeyboard {
public:
    // The waits give up early once `program` has ended.
    XKeyboard(const XvfbServer& x, const QProcess& program) : x_(x), program_(program) {}

    // Waits until a shown window has exactly this caption, then gives it the
    // input focus. False (with the window tree in error()) when none came in time.
    bool focusWindow(const QString& caption, int timeoutMs = 20000);
    // Waits until no shown window has this caption.
    bool waitUntilGone(const QString& caption, int timeoutMs = 20000);
    // Key names as xdotool takes them: "Tab", "shift+Tab", "alt+b", "Return".
    bool keys(const QStringList& names);
    bool type(const QString& text);

    QString error() const { return error_; }

private:
    QString shownWindow(const QString& caption) const; // its id, "" when none is shown
    bool xdotool(const QStringList& arguments);
    bool ended() const { return program_.state() == QProcess::NotRunning; }

    const XvfbServer& x_;
    const QProcess& program_;
    QString error_;
};

} // namespace zop::test
