/*
 * Sends one fixed test e-mail through the configured SMTP server, from the sender's address to
 * that same address, and reports success or a Portuguese sentence with the reason. sendTestEmail
 * checks the settings, builds the URL and runs one blocking libcurl transfer. Two callbacks share
 * a Dialogue during it: one hands out the message, the other collects the server's replies. After
 * a failure, a server reply of 400 or above is told first, then a timeout, then libcurl's own
 * error. sendTestEmailWaiting does the same on a worker thread while a local event loop runs.
 */
#include "common/network/networkmodule.h"
#include "curlhandles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace zop::impl {

namespace {

const QString testEmailSubject = QStringLiteral("Teste de e-mail da configuração do sistema");

const QString testEmailBody = QStringLiteral(
    "Esta é uma mensagem de teste enviada pela Configuração do sistema.\r\n"
    "Se ela chegou, o envio de e-mail dos documentos fiscais está configurado corretamente.\r\n");

// What the server said: its lines go to the header callback, one at a time.
struct Dialogue {
    QByteArray message;
    // Offset in message of the next byte to hand out; it never passes message.size().
    qsizetype sent = 0;
    QStringList reply;     // lines of the reply being read
    QStringList lastReply; // the last complete reply
    // Zero until a reply is complete, and also when its first three characters are not a number.
    int lastCode = 0;
};

size_t onServerLine(char* data, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Dialogue*>(user);
    const size_t length = size * count;
    // The data has no terminating null, so the length decides; at most 1000 bytes are kept, and
    // trimmed() drops the line end.
    const QString line = QString::fromUtf8(data, qsizetype(std::min<size_t>(length, 1000))).trimmed();
    // Replies run "250-..." ... "250 ..."; a line of its own ends one.
    if (d->reply.size() < 50)
        d->reply << line;
    // "250-SIZE" has a hyphen at index 3, so more lines follow; "250 OK" ends the reply. A bare
    // "250" also ends it, and the size test keeps line[3] within the text.
    if (line.size() < 4 || line[3] != u'-') {
        d->lastReply = d->reply;
        d->lastCode = line.left(3).toInt();
        d->reply.clear();
    }
    // Any other count makes libcurl abort the transfer, so the full length is returned even when
    // the line was cut or not kept.
    return length;
}

size_t onMessageRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Dialogue*>(user);
    // A 250-byte message read through a 100-byte buffer goes out as 100, 100 and 50 bytes; the
    // next call returns 0, which tells libcurl that the message has ended.
    const qsizetype chunk = std::min<qsizetype>(qsizetype(size * count), d->message.size() - d->sent);
    memcpy(buffer, d->message.constData() + d->sent, size_t(chunk));
    d->sent += chunk;
    return size_t(chunk);
}

// An address that cannot break out of the SMTP command or the header it goes into.
bool plainAddress(const QString& address)
{
    if (address.isEmpty() || address.size() > 254 || address.count(u'@') != 1 || address.startsWith(u'@')
        || address.endsWith(u'@'))
        return false;
    // The limit of 32 covers CR, LF and the space, so the address cannot begin a new line; an
    // angle bracket would close the "<...>" around it.
    for (QChar c : address)
        if (c.unicode() <= 32 || c == u'<' || c == u'>' || c == u'(' || c == u')' || c == u',' || c == u';'
            || c == u'"' || c == u'\\' || c.unicode() == 127)
            return false;
    return true;
}

// The name to greet the server with: this computer's name, when it is a plain host name.
QString greetingName()
{
    const QString name = QSysInfo::machineHostName();
    // One unfit character gives up the whole name: "caixa_01" becomes "localhost" because of the
    // underscore.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.')
            return QStringLiteral("localhost");
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

// RFC 5322 date with the day of the week, in English whatever the locale.
QByteArray mailDate(const QDateTime& moment)
{
    // The sign is written apart from the digits, as dividing would lose it: -1800 seconds give -30
    // minutes, then "-0030". An offset of 19800 seconds gives "+0530".
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1String("-") : QLatin1String("+"))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(moment, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

// Makes a single RFC 2047 word, without splitting. The test subject's 44 bytes become 60 base64
// characters, 72 with the wrapping, within the standard's 75; a longer subject would need several
// words.
QByteArray encodedWord(const QString& text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Cuts the base64 text into lines of at most 76 characters, each ended by CRLF: 100 bytes encode
// to 136 characters, so lines of 76 and 60.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// What went wrong, in the operator's words; libcurl's own text follows it.
QString smtpExplanation(CURLcode code)
{
    // Each text keeps a %1 for the caller to fill with host and port. A code not listed here gets
    // the general sentence below.
    static const struct {
        CURLcode code;
        const char* text;
    } explanations[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "O servidor SMTP %1 não foi encontrado"},
        {CURLE_COULDNT_CONNECT, "Não foi possível conectar ao servidor SMTP %1"},
        {CURLE_RECV_ERROR, "O servidor SMTP %1 encerrou a conexão no meio do diálogo"},
        {CURLE_SEND_ERROR, "O servidor SMTP %1 encerrou a conexão no meio do diálogo"},
        {CURLE_GOT_NOTHING, "O servidor SMTP %1 encerrou a conexão no meio do diálogo"},
        {CURLE_WEIRD_SERVER_REPLY, "O servidor SMTP %1 deu uma resposta inesperada"},
        {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor SMTP %1 não é confiável"},
        {CURLE_SSL_CONNECT_ERROR, "Falha na conexão segura com o servidor SMTP %1"},
        {CURLE_USE_SSL_FAILED,
         "O servidor SMTP %1 não oferece conexão criptografada; o usuário e a senha não foram enviados"},
        {CURLE_LOGIN_DENIED, "O servidor SMTP %1 recusou o usuário ou a senha"},
    };
    for (const auto& e : explanations)
        if (e.code == code)
            return QString::fromUtf8(e.text);
    return QStringLiteral("Falha no envio pelo servidor SMTP %1");
}

SmtpTestResult failed(const QString& text)
{
    return {false, text};
}

// A server may echo the login in its refusal: the password leaves in no
// form the login sends it (plain, AUTH LOGIN's base64 of it, AUTH PLAIN's
// base64 with or without the user as authorization id), padded or not.
QString withoutPassword(QString text, const SmtpSettings& settings)
{
    // Replacing an empty text would insert the asterisks between all the characters.
    if (settings.password.isEmpty())
        return text;
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // Without the trailing "=" one search finds both spellings: "abcd" is looked for as "YWJjZA",
    // so "YWJjZA==" turns into "****==".
    const auto base64 = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
    };
    // The plain password goes last: replaced earlier, a short one could break up a base64 form
    // that happens to contain it, and the rest would no longer match.
    const QString forms[] = {
        base64(user + '\0' + user + '\0' + password),
        base64('\0' + user + '\0' + password),
        base64(password),
        settings.password,
    };
    for (const QString& form : forms)
        text.replace(form, QStringLiteral("****"));
    return text;
}

// For texts that may quote the server; sentences built only from other settings go straight to
// failed().
SmtpTestResult failedWithoutPassword(const QString& text, const SmtpSettings& settings)
{
    return failed(withoutPassword(text, settings));
}

} // namespace

// The sender goes into the headers as it is, so it must have passed plainAddress first. The time
// is a parameter, so the same arguments give the same bytes.
QByteArray testEmailMessage(const QString& sender, const QDateTime& now)
{
    const QByteArray address = sender.toUtf8();
    return "Date: " + mailDate(now) + "\r\n"
         + "From: <" + address + ">\r\n"
         + "To: <" + address + ">\r\n"
         + "Subject: " + encodedWord(testEmailSubject) + "\r\n"
         + "MIME-Version: 1.0\r\n"
         + "Content-Type: text/plain; charset=UTF-8\r\n"
         + "Content-Transfer-Encoding: base64\r\n"
         + "\r\n"
         + base64Lines(testEmailBody.toUtf8());
}

SmtpTestResult sendTestEmail(const SmtpSettings& settings, const SmtpOptions& options)
{
    const QString host = settings.host.trimmed();
    if (host.isEmpty())
        return failed(QStringLiteral("Informe o servidor SMTP."));
    const QString sender = settings.sender.trimmed();
    if (!plainAddress(sender))
        return failed(QStringLiteral("O endereço de e-mail do remetente \"%1\" não é válido.").arg(sender));
    // An empty port field means 465 for smtps and 25 otherwise, also when STARTTLS is wanted.
    int port = settings.ssl ? 465 : 25;
    if (!settings.port.trimmed().isEmpty()) {
        bool number = false;
        port = settings.port.trimmed().toInt(&number);
        // " 587 " passes, since it is trimmed; "abc", "0" and "65536" are refused.
        if (!number || port < 1 || port > 65535)
            return failed(QStringLiteral("A porta SMTP \"%1\" não é válida.").arg(settings.port));
    }
    QUrl url;
    url.setScheme(settings.ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(host, QUrl::DecodedMode);
    url.setPort(port);
    // libcurl takes the name for its EHLO greeting from the path of an SMTP URL.
    url.setPath(QLatin1Char('/') + greetingName());
    // QUrl leaves the host empty when it cannot accept the text, so this catches a malformed
    // server name before any connection.
    if (!url.isValid() || url.host().isEmpty())
        return failed(QStringLiteral("O servidor SMTP \"%1\" não é um endereço válido.").arg(host));
    const QString where = QStringLiteral("%1:%2").arg(host).arg(port);

    initCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        return failed(QStringLiteral("Não foi possível iniciar o cliente de e-mail."));
    CURL* c = easy.get();

    Dialogue dialogue;
    dialogue.message = testEmailMessage(sender, QDateTime::currentDateTime());
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray from = '<' + sender.toUtf8() + '>';
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = options.caFile.toLocal8Bit();
    // libcurl keeps a pointer to this list and does not copy it, so it has to live until the
    // transfer is over.
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, from.constData()));

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // The transfer may run on a worker thread, where libcurl must not use signals for its
    // timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Never longer than the whole transfer: 10000 ms to connect with 4000 ms in total gives 4000.
    // The floor of 1 matters because libcurl reads 0 as its default wait here, and as no limit at
    // all for the total below.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, std::min(options.connectMs, options.totalMs))));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(std::max(1, options.totalMs)));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // "Auto TLS" never sends a login in clear: without STARTTLS the test stops before it.
    if (!settings.ssl)
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         long(!settings.tls ? CURLUSESSL_NONE : user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // With recipients set, this makes libcurl send a mail whose content comes from the read
    // callback.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(dialogue.message.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, onMessageRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onServerLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &dialogue);

    QElapsedTimer clock;
    clock.start();
    // Both callbacks run inside this call, on this thread, so the dialogue needs no lock.
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return {true, {}};
    // Tested before the timeout, so a refusal already received is shown even if the transfer then
    // ran out of time.
    if (dialogue.lastCode >= 400)
        return failedWithoutPassword(dialogue.lastReply.join(u'\n'), settings);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return failed(QStringLiteral("O servidor SMTP %1 não respondeu em %2 s.")
                          .arg(where)
                          .arg(std::max<qint64>(1, (clock.elapsed() + 500) / 1000)));
    // The buffer was zeroed above and stays empty when libcurl has no details to add; its general
    // text for the code then serves.
    const QString detail = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(result));
    return failedWithoutPassword(QStringLiteral("%1: %2").arg(smtpExplanation(result).arg(where), detail), settings);
}

SmtpTestResult sendTestEmailWaiting(const SmtpSettings& settings, const SmtpOptions& options)
{
    if (!QCoreApplication::instance())
        return impl::sendTestEmail(settings, options);
    // Written by the worker and read only after wait(), so it needs no lock.
    SmtpTestResult result;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = impl::sendTestEmail(settings, options); }));
    // Queued, so that a worker finishing before exec() starts is not missed: the quit waits in
    // this thread's event queue until the loop runs.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    // Timers and repaints go on, while clicks and keys are held back so the operator cannot start
    // something else meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes slightly before the thread has ended, and a QThread must not be
    // destroyed while still running.
    worker->wait();
    return result;
}

} // namespace zop::impl
