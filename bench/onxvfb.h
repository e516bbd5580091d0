#pragma once

// Runs a benchmark on a virtual X server of its own, so that its windows are
// mapped and exposed by a real X server: the first call starts the server
// (on a display it picks free) and runs this program again there.
#include "support/xvfb.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace zop::bench {

inline int onXvfb(int argc, char** argv, const std::function<int(int, char**)>& body)
{
    const char* onDisplay = "ZOP_BENCH_ON_XVFB";
    if (qEnvironmentVariableIsSet(onDisplay))
        return body(argc, argv);
    QCoreApplication app(argc, argv);
    test::XvfbServer x;
    if (!x.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.error()));
        return 1;
    }
    QProcessEnvironment env = x.environment();
    env.insert(QLatin1String(onDisplay), QStringLiteral("1"));
    QProcess self;
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::ForwardedChannels);
    self.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    if (!self.waitForStarted(10000)) {
        std::fprintf(stderr, "%s\n", qPrintable(self.errorString()));
        return 1;
    }
    self.waitForFinished(-1);
    x.stop();
    return self.exitStatus() == QProcess::NormalExit ? self.exitCode() : 1;
}

} // namespace zop::bench
