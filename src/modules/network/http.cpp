/*
 * Performs one HTTP or HTTPS request with libcurl and reports the outcome as a response with a
 * failure kind and text. The request is checked, copied into options on an easy handle, and driven
 * by a loop on a multi handle, which lets the code enforce its own time limits and cancellation.
 * The callbacks share a Transfer object that gathers the body and notes the latest activity. After
 * the loop, the flags set by this code are judged before libcurl's result, and the HTTP status
 * comes last.
 */
#include "common/network/networkmodule.h"
#include "curlhandles.h"
#include "tlssetup.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace zop::impl {

namespace {

struct Transfer {
    QByteArray body;
    qint64 maxBody = 0;
    // Needed because a transfer stopped by onBody ends as a general write error, which does not
    // tell the reason.
    bool tooLarge = false;
    QElapsedTimer sinceActivity; // invalid until the connection is made
    // Upload count at the last progress call, kept so that onProgress can see whether it has
    // moved.
    curl_off_t sent = 0;
    void touch() { sinceActivity.restart(); }
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = qint64(size * count);
    // Tested before appending, so the body never grows past the cap. With a cap of 1000 and 900
    // bytes held, a block of 100 is kept and one of 101 ends the transfer.
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0; // libcurl stops the transfer
    }
    t->body.append(data, qsizetype(n));
    t->touch();
    return size * count;
}

// Header lines are not stored; they only count as activity. Returning another size than the one
// received would make libcurl abort.
size_t onHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<Transfer*>(user)->touch();
    return size * count;
}

// libcurl calls this once the connection is ready and before the request goes out, so the silence
// limit does not cover connecting.
int onConnected(void* user, char*, char*, int, int)
{
    static_cast<Transfer*>(user)->touch();
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    // Sending the body counts as activity too.
    auto* t = static_cast<Transfer*>(user);
    // Progress calls also arrive while nothing moves, so only a changed count may reset the timer.
    // Download progress needs no check here because onBody and onHeader note it.
    if (ulnow != t->sent) {
        t->sent = ulnow;
        t->touch();
    }
    // Any other value would be taken as a request to abort or as a special code.
    return 0;
}

// Header names are compared without regard to case, so a caller's "user-agent" also suppresses the
// default one.
bool hasHeader(const HttpRequest& r, QByteArrayView name)
{
    return std::any_of(r.headers.begin(), r.headers.end(),
                       [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// What went wrong, in the operator's words; libcurl's own text follows it
// on a line of its own.
QString transferExplanation(CURLcode code)
{
    static const struct {
        CURLcode code;
        const char* text;
    } explanations[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "O endereço não foi encontrado."},
        {CURLE_COULDNT_CONNECT, "Não foi possível conectar: nada atende nesse endereço e porta."},
        {CURLE_OPERATION_TIMEDOUT, "O servidor não respondeu a tempo."},
        {CURLE_GOT_NOTHING, "O servidor encerrou a conexão sem responder."},
        {CURLE_RECV_ERROR, "A conexão caiu no meio da troca."},
        {CURLE_SEND_ERROR, "A conexão caiu no meio da troca."},
        {CURLE_PARTIAL_FILE, "A resposta chegou incompleta."},
        {CURLE_WEIRD_SERVER_REPLY, "O servidor deu uma resposta que não é HTTP."},
        {CURLE_UNSUPPORTED_PROTOCOL, "O servidor deu uma resposta que não é HTTP."},
        {CURLE_TOO_MANY_REDIRECTS, "O servidor redirecionou vezes demais."},
        {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor não é confiável."},
        {CURLE_SSL_CONNECT_ERROR, "Falha na conexão segura com o servidor."},
        {CURLE_URL_MALFORMAT, "O endereço não é válido."},
        {CURLE_BAD_CONTENT_ENCODING, "A resposta veio num formato que não foi possível ler."},
    };
    for (const auto& e : explanations)
        if (e.code == code)
            return QString::fromUtf8(e.text);
    return QStringLiteral("Falha na troca com o servidor.");
}

} // namespace

// Blocks the calling thread until the exchange ends. It reports problems through the failure and
// error fields; ok is set only for a status from 200 to 299.
HttpResponse httpExchange(const HttpRequest& request)
{
    HttpResponse response;
    const QUrl url(request.url);
    const QString scheme = url.scheme().toLower();
    // Checked before any handle exists, so a refused address causes no network traffic.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        response.failure = HttpFailure::Refused;
        response.error = QStringLiteral("Endereço recusado: \"%1\" não é um endereço http ou https.")
                             .arg(request.url);
        return response;
    }

    initCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        response.failure = HttpFailure::Transfer;
        response.error = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return response;
    }
    CURL* c = easy.get();
    Transfer transfer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = request.url.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Zero or a negative limit turns redirects off, and a 3xx answer is then reported as a status
    // failure.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     request.http10 ? long(CURL_HTTP_VERSION_1_0) : long(CURL_HTTP_VERSION_1_1));
    // Never through a proxy taken from the environment: the peer is the one named.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // Stops libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms, because libcurl reads 0 as its own long default and not as "at once".
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, request.connectTimeoutMs)));
    const int totalMs = std::max(1, request.totalTimeoutMs);
    // A negative cap becomes 0, which onBody applies by refusing the first byte of a body.
    transfer.maxBody = std::max<qint64>(0, request.maxBodyBytes);
    // An announced length above the cap is refused before any byte is kept.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.maxBody));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default, and without this line onProgress would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    // Declared at this level because the result is judged with it after the transfer, even when
    // the scheme is plain http.
    TlsWatch tls;
    if (scheme == u"https")
        setUpTls(c, request.tls, tls);
    if (!request.userAgent.isEmpty() && !hasHeader(request, "User-Agent"))
        curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.constData());

    if (request.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "POST") {
        // libcurl keeps the pointer and does not copy the body, so the request must stay unchanged
        // until the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }

    // The caller's headers in its order; libcurl's own Accept and Expect are
    // dropped unless the caller names them.
    curl_slist* list = nullptr;
    // libcurl takes "Name:" as an order to drop that header, so one with an empty value is written
    // as "Name;", which sends it empty.
    for (const auto& [name, value] : request.headers)
        list = curl_slist_append(list, (value.isEmpty() ? name + ';' : name + ": " + value).constData());
    if (!hasHeader(request, "Accept"))
        list = curl_slist_append(list, "Accept:");
    if (!hasHeader(request, "Expect"))
        list = curl_slist_append(list, "Expect:");
    // libcurl does not copy the list either; this owner keeps it alive past the end of the
    // transfer.
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

    curl_multi_add_handle(multi.get(), c);
    QElapsedTimer sinceStart;
    sinceStart.start();
    bool silenceExceeded = false;
    bool totalExceeded = false;
    bool cancelled = false;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        // Looked at before cancellation and the limits, so an exchange that has just finished is
        // not reported as cancelled or late.
        if (!running)
            break;
        if (request.cancel && request.cancel->load()) {
            cancelled = true;
            break;
        }
        // Waits are at most 100 ms so that a cancel request is noticed soon. With a total of 30000
        // ms and 29960 elapsed, the wait is 40 ms; at 30000 the loop ends.
        qint64 waitMs = std::min<qint64>(100, totalMs - sinceStart.elapsed());
        if (waitMs <= 0) {
            totalExceeded = true;
            break;
        }
        // A read limit of zero or less switches this check off. Otherwise, with a limit of 5000 ms
        // and 4950 ms of silence, the wait shrinks to 50 ms.
        if (request.readTimeoutMs > 0 && transfer.sinceActivity.isValid()) {
            const qint64 left = request.readTimeoutMs - transfer.sinceActivity.elapsed();
            if (left <= 0) {
                silenceExceeded = true;
                break;
            }
            waitMs = std::min(waitMs, left);
        }
        // Returns early when there is network activity, so the wait does not slow down the
        // transfer.
        curl_multi_poll(multi.get(), nullptr, 0, int(waitMs), nullptr);
    }

    CURLcode result = CURLE_OK;
    int queued = 0;
    // A multi handle delivers the transfer's result as a message. If the loop was left early there
    // is none and the result stays CURLE_OK, which is why the flags are tested first below.
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c)
            result = msg->data.result;
    // The easy handle must leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi.get(), c);

    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    char* contentType = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;
    // The body is kept for error statuses and also, as far as it arrived, for timeouts and
    // cancellation. Only an oversized one is cleared.
    response.body = std::move(transfer.body);

    // Covers both ways to pass the cap: onBody's count and a length announced by the server.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.failure = HttpFailure::TooLarge;
        response.error = QStringLiteral("A resposta passou de %1 bytes.").arg(transfer.maxBody);
        response.body.clear();
    } else if (cancelled) {
        response.failure = HttpFailure::Cancelled;
        response.error = QStringLiteral("A troca foi cancelada.");
    } else if (totalExceeded) {
        response.failure = HttpFailure::TimedOut;
        response.error = QStringLiteral("A troca não terminou em %1 ms.").arg(totalMs);
    } else if (silenceExceeded) {
        response.failure = HttpFailure::TimedOut;
        response.error = QStringLiteral("Sem resposta em %1 ms.").arg(request.readTimeoutMs);
    } else if (result != CURLE_OK) {
        // The buffer has the more specific message but may be empty, and then the general text for
        // the code is used.
        const QString libraryText = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(result));
        response.failure = tlsFailure(result, tls, libraryText, response.error);
        // None means the error was not a matter of TLS, so the general explanations apply.
        if (response.failure != HttpFailure::None) {
            response.missingAuthority = tls.missingAuthority;
        } else {
            response.failure = result == CURLE_OPERATION_TIMEDOUT ? HttpFailure::TimedOut : HttpFailure::Transfer;
            response.error = transferExplanation(result) + QLatin1Char('\n') + libraryText;
        }
    } else if (response.status < 200 || response.status > 299) {
        // Reached only when the transfer itself succeeded, so the status and content type are
        // there for the caller along with the body.
        response.failure = HttpFailure::Status;
        response.error = QStringLiteral("Resposta HTTP %1.").arg(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

} // namespace zop::impl
