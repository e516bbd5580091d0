#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zop {

// The outgoing e-mail account as the issuer screen shows it, saved or not.
struct SmtpSettings {
    QString host;
    QString port;     // as typed; "" means 465 with SSL, else 25
    QString user;     // "" sends without logging in
    QString password; // never logged nor put into any text returned
    QString sender;   // the test message goes from this address to itself
    bool ssl = false; // SMTPS: TLS from the first byte
    bool tls = false; // "Auto TLS": STARTTLS when the server offers it
};

struct SmtpOptions {
    int totalMs = 15000;  // the whole exchange
    int connectMs = 10000;
    QString caFile;       // certificate authorities to trust instead of the system's ("" = system)
};

struct SmtpTestResult {
    bool ok = false;
    QString error; // the server's own reply when it refused, else what went wrong
};

// Sends one short test message and waits for the outcome, blocking the
// calling thread for at most options.totalMs.
SmtpTestResult sendTestEmail(const SmtpSettings& settings, const SmtpOptions& options = {});

// The same, run on a worker thread while the calling (UI) thread keeps
// processing events other than user input, so windows repaint but no button
// can be pressed meanwhile. Called without a QCoreApplication it just blocks.
SmtpTestResult sendTestEmailWaiting(const SmtpSettings& settings, const SmtpOptions& options = {});

// The message as sent: headers and a base64 body, CRLF line ends.
QByteArray testEmailMessage(const QString& sender, const QDateTime& now);

} // namespace zop
