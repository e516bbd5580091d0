#pragma once

// The network module (libcurl): its functions, listed once.
#include "common/modules/module.h"
#include "http.h"
#include "smtptest.h"

#define ZOP_NETWORK_FUNCTIONS(X)                                                                         \
    X(HttpResponse, httpExchange, (const HttpRequest& request), (request))                               \
    X(SmtpTestResult, sendTestEmail, (const SmtpSettings& settings, const SmtpOptions& options),         \
      (settings, options))                                                                               \
    X(SmtpTestResult, sendTestEmailWaiting, (const SmtpSettings& settings, const SmtpOptions& options),  \
      (settings, options))                                                                               \
    X(QByteArray, testEmailMessage, (const QString& sender, const QDateTime& now), (sender, now))

namespace zop {

ZOP_MODULE_TABLE_TYPE(NetworkModule, ZOP_NETWORK_FUNCTIONS)

} // namespace zop
