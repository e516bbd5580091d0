#pragma once

// The network module (libcurl): its table of functions.
#include "http.h"
#include "smtptest.h"

namespace zop {

struct NetworkModule {
    HttpResponse (*httpExchange)(const HttpRequest& request);
    SmtpTestResult (*sendTestEmail)(const SmtpSettings& settings, const SmtpOptions& options);
    SmtpTestResult (*sendTestEmailWaiting)(const SmtpSettings& settings, const SmtpOptions& options);
    QByteArray (*testEmailMessage)(const QString& sender, const QDateTime& now);
};

} // namespace zop
