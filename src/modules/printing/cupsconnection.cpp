#include "cupsclient.h"

#include "common/printing/printingmodule.h"
#include "common/printing/printingtexts.h"

#include <QDeadlineTimer>

#include <cups/cups.h>
#include <sys/socket.h>

namespace zop {

namespace {

constexpr int connectMsec = 5000;
// The whole conversation, from the connection on: a scheduler that took the
// connection but says nothing is given up on then, however many requests
// (and libcups' own retries) remain.
constexpr qint64 totalMsec = 15000;
constexpr double tickSeconds = 0.25;

struct Waiting {
    QDeadlineTimer deadline{totalMsec};
    bool silent = false; // the deadline passed while the scheduler was silent
};

// libcups would otherwise ask for a password on the terminal, or Qt's
// print support in a window of its own.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// Called each tickSeconds the scheduler stays silent: wait on until the deadline.
int keepWaiting(http_t*, void* data)
{
    auto* waiting = static_cast<Waiting*>(data);
    if (!waiting->deadline.hasExpired())
        return 1;
    waiting->silent = true;
    return 0;
}

bool failed(ipp_status_t status)
{
    return status >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// The scheduler's answer in the operator's words; the scheduler's own
// (English) text follows as the detail.
QString statusSentence(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
        return QStringLiteral("o CUPS não permite que este usuário imprima nela");
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("o CUPS exige usuário e senha para imprimir nela");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("a impressora não está aceitando trabalhos");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        return QStringLiteral("a impressora não aceita este tipo de documento");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("o CUPS está ocupado ou indisponível no momento");
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("o CUPS teve um erro interno");
    default:
        return QStringLiteral("o CUPS respondeu com um erro");
    }
}

// Why the scheduler did not take the job, from its last answer.
QString refusal(const QString& printer)
{
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return printerNotInstalledText(printer);
    return jobRefusedText(printer, QStringLiteral("%1 (%2)").arg(statusSentence(status),
                                                                 QString::fromUtf8(cupsLastErrorString())));
}

// One attribute of a queue as the scheduler answers it; the caller deletes
// the answer (null when there is none).
ipp_t* printerAttribute(http_t* http, const QByteArray& name, const char* attribute)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    return cupsDoRequest(http, request, "/");
}

// Asks the scheduler itself about the queue: libcups reports a missing
// printer to a new job only as a local file error.
bool queueMissing(http_t* http, const QByteArray& name)
{
    ippDelete(printerAttribute(http, name, "printer-name"));
    return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
}

} // namespace

struct CupsConnection::Http {
    http_t* http = nullptr;
    Waiting waiting;
    ~Http()
    {
        if (http)
            httpClose(http);
    }
};

QString impl::cupsServerAddress()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server.startsWith(u'/'))
        return server;
    return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

bool isQueueName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty() || bytes.size() > 127)
        return false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '#' || c == '\'' || c == '"')
            return false;
    }
    return true;
}

CupsConnection::CupsConnection() : http_(std::make_unique<Http>())
{
    cupsSetPasswordCB2(noPassword, nullptr);
    http_->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMsec, nullptr);
    if (!http_->http) {
        failure_ = cupsUnreachableText(impl::cupsServerAddress());
        return;
    }
    httpSetTimeout(http_->http, tickSeconds, keepWaiting, &http_->waiting);
}

bool CupsConnection::silent() const
{
    return http_->waiting.silent;
}

PrintOutcome CupsConnection::silence() const
{
    return {false, 0, cupsSilentText(impl::cupsServerAddress(), int((totalMsec + 999) / 1000))};
}

CupsConnection::~CupsConnection() = default;

bool CupsConnection::isOpen() const
{
    return http_->http != nullptr;
}

QString CupsConnection::failure() const
{
    return failure_;
}

bool CupsConnection::answers()
{
    if (!isOpen() || silent())
        return false;
    ipp_t* response = cupsDoRequest(http_->http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = response != nullptr;
    ippDelete(response);
    return answered;
}

QString CupsConnection::defaultMedia(const QString& printer)
{
    if (!isOpen() || silent() || !isQueueName(printer))
        return {};
    ipp_t* response = printerAttribute(http_->http, printer.toUtf8(), "media-default");
    ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_ZERO);
    const QString name = media ? QString::fromUtf8(ippGetString(media, 0, nullptr)) : QString();
    ippDelete(response);
    return name;
}

QString impl::cupsUnavailable()
{
    CupsConnection cups;
    if (!cups.isOpen())
        return cups.failure();
    if (cups.answers())
        return {};
    return cups.silent() ? cups.silence().message : cupsUnreachableText(impl::cupsServerAddress());
}

PrintOutcome CupsConnection::submit(const QString& printer, const QByteArray& document, const char* format,
                                    const QString& title)
{
    if (!isOpen())
        return {false, 0, failure_};
    if (silent())
        return silence();
    if (!isQueueName(printer))
        return {false, 0, printerNotInstalledText(printer)};
    http_t* http = http_->http;
    const QByteArray name = printer.toUtf8();
    const QByteArray documentName = title.toUtf8();
    cupsSetPasswordCB2(noPassword, nullptr);

    const bool missing = queueMissing(http, name);
    if (silent())
        return silence();
    if (missing)
        return {false, 0, printerNotInstalledText(printer)};
    const int job = cupsCreateJob(http, name.constData(), documentName.constData(), 0, nullptr);
    if (job == 0)
        return silent() ? silence() : PrintOutcome{false, 0, refusal(printer)};
    bool sent = cupsStartDocument(http, name.constData(), job, documentName.constData(), format, 1)
        == HTTP_STATUS_CONTINUE;
    if (sent) {
        sent = cupsWriteRequestData(http, document.constData(), size_t(document.size())) == HTTP_STATUS_CONTINUE;
        // Read the scheduler's answer even after a failed write, so the
        // reason is its own.
        sent = !failed(cupsFinishDocument(http, name.constData())) && sent;
    }
    if (!sent) {
        const QString reason = silent() ? silence().message : refusal(printer);
        cupsCancelJob2(http, name.constData(), job, 0); // no empty job left waiting
        return {false, 0, reason};
    }
    return {true, job, jobAcceptedText(printer, job)};
}

} // namespace zop
