// What the program calls; the work is done in the network module.
#include "networkmodule.h"

#include "common/modules/module.h"

namespace zop {

namespace {

const NetworkModule& module()
{
    return modules::load<NetworkModule>("network");
}

} // namespace

HttpResponse httpExchange(const HttpRequest& request)
{
    return module().httpExchange(request);
}

SmtpTestResult sendTestEmail(const SmtpSettings& settings, const SmtpOptions& options)
{
    return module().sendTestEmail(settings, options);
}

SmtpTestResult sendTestEmailWaiting(const SmtpSettings& settings, const SmtpOptions& options)
{
    return module().sendTestEmailWaiting(settings, options);
}

QByteArray testEmailMessage(const QString& sender, const QDateTime& now)
{
    return module().testEmailMessage(sender, now);
}

} // namespace zop
