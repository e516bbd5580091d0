#pragma once

#include "common/printing/cupsconnection.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace zop {

// Whether a text can name a CUPS queue at all: 1 to 127 bytes, none of them
// blank, control, "/", "\", "?", "#" or a quote (the scheduler's own rule).
// Any other text is a printer this computer cannot have.
bool isQueueName(const QString& name);

// One connection to the scheduler with bounded waits: 5 s to connect, and
// the whole conversation given up 15 s after it began when the scheduler
// took the connection but stays silent (silent(), then every later request
// is skipped).
// No password is ever asked for: a scheduler that wants one refuses the job.
class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    bool isOpen() const;
    // "" when open; otherwise the alert that says the scheduler cannot be reached.
    QString failure() const;
    // Whether the peer answers a scheduler's question (not merely accepts a connection).
    bool answers();
    // Whether the scheduler took the connection but did not answer in time.
    bool silent() const;
    // The outcome that says so ("não respondeu").
    PrintOutcome silence() const;
    // The queue's default paper as the scheduler names it, such as
    // "iso_a4_210x297mm"; "" when it names none.
    QString defaultMedia(const QString& printer);

    // Sends one document to a queue: `format` is a MIME type, such as
    // "application/vnd.cups-raw" (bytes passed to the device untouched) or
    // "application/pdf". The outcome carries the job id or, when the scheduler
    // refused, its own reason.
    PrintOutcome submit(const QString& printer, const QByteArray& document, const char* format,
                        const QString& title);

private:
    struct Http;
    std::unique_ptr<Http> http_;
    QString failure_;
};

} // namespace zop
