/*
 * Looks at and types into windows on a virtual X server by running short xwininfo and xdotool
 * processes in that server's environment. A caption is first turned into the id of a shown window,
 * and that id gets the input focus. The key and text calls name no window, so the focus must be
 * set before them. A failed step leaves its reason in error_, which a later success does not
 * clear.
 */
#include "xkeys.h"

#include "xvfb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace zop::test {

namespace {

// Gives a helper program ten seconds, then kills it. `ok` becomes true only for a normal exit with
// code 0, so a program that could not start counts as failed too.
QString run(const XvfbServer& x, const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(x.environment());
    p.start(program, arguments);
    const bool finished = p.waitForFinished(10000);
    if (!finished)
        p.kill();
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

QString XKeyboard::shownWindow(const QString& caption) const
{
    // A line of the tree: `     0x600007 "Caption": ("name" "Class")  420x500+0+0  +302+134`
    const QString marker = QLatin1Char('"') + caption + QStringLiteral("\":");
    const QStringList lines = x_.windowTree().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.contains(marker))
            continue;
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        // A closed window may linger unmapped for a moment: only a shown one counts.
        if (run(x_, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QLatin1String("IsViewable")))
            return id;
    }
    return {};
}

bool XKeyboard::focusWindow(const QString& caption, int timeoutMs)
{
    QString id;
    // Each poll stores the id it found. The wait also ends well when the program has ended, so the
    // empty id is what tells that case from a window found.
    if (!QTest::qWaitFor([&] { return ended() || !(id = shownWindow(caption)).isEmpty(); }, timeoutMs) || id.isEmpty()) {
        error_ = ended() ? QStringLiteral("the program ended before \"%1\" was shown").arg(caption)
                         : QStringLiteral("no window \"%1\" in:\n%2").arg(caption, x_.windowTree());
        return false;
    }
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

bool XKeyboard::waitUntilGone(const QString& caption, int timeoutMs)
{
    // The second ended() matters: a window that went away because its program died is not a
    // success.
    if (QTest::qWaitFor([&] { return ended() || shownWindow(caption).isEmpty(); }, timeoutMs) && !ended())
        return true;
    error_ = ended() ? QStringLiteral("the program ended")
                     : QStringLiteral("the window \"%1\" stayed:\n%2").arg(caption, x_.windowTree());
    return false;
}

bool XKeyboard::keys(const QStringList& names)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + names);
}

bool XKeyboard::type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool XKeyboard::xdotool(const QStringList& arguments)
{
    bool ok = false;
    const QString out = run(x_, QStringLiteral("xdotool"), arguments, &ok);
    if (!ok)
        error_ = QStringLiteral("xdotool %1: %2").arg(arguments.join(QLatin1Char(' ')), out);
    return ok;
}

} // namespace zop::test
