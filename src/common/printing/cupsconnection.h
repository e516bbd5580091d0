#pragma once

#include <QByteArray>
#include <QString>

namespace zop {

// What became of a test print, for the alert that reports it.
struct PrintOutcome {
    bool accepted = false; // the scheduler took the job
    int job = 0;           // its job id when accepted
    QString message;       // the text to show either way
};

// The scheduler as libcups finds it (CUPS_SERVER, then client.conf):
// "127.0.0.1:631", or the path of its local socket.
QString cupsServerAddress();

// "" when the scheduler answers; otherwise the alert that says it cannot be
// reached (CUPS not running, or CUPS_SERVER naming a closed port).
QString cupsUnavailable();

} // namespace zop
