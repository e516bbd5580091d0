/*
 * Reads and writes shared text files along one of two routes, chosen by dm().remoteMode():
 * straight on the disk, or as a tagged request document posted over HTTP. A remote document goes
 * through prepareExchange, which encodes it and reads `path` on the data module's thread, and then
 * runExchange, which resolves the host, waits and decodes the reply. The lost-character functions
 * predict what formBody will turn into "?", so they and the encoder have to change together. The
 * functions at the end of the file give the same reads and writes to callers that expect plain
 * strings and booleans.
 */
#include "fileexchange.h"

#include "common/network/http.h"
#include "common/network.h"
#include "common/responsive.h"
#include "common/textfiles.h"
#include "common/texts.h"
#include "common/uiservices.h"
#include "common/windows1252.h"
#include "dm.h"

#include <QDir>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

namespace zop::fileservice {

namespace {

// Milliseconds, shared by the whole program. prepareExchange copies them into the request, so a
// change through setExchangeBounds reaches only exchanges prepared afterwards.
int connectMs = 5000;
int readMs = 5000;
int totalMs = 10000;

const QString textClosing = QStringLiteral("</texto></req></zop>");

// Characters outside this set are percent-encoded. The percent sign itself has to be among them,
// or a literal "%41" in a text would read as an escape for "A".
bool keptAsIs(char32_t c)
{
    static const QString unsafe = QStringLiteral("*#%<> []");
    return c >= 33 && c <= 128 && !unsafe.contains(QChar(c));
}

bool trimmed(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 32 || u == 127 || (u >= 0x80 && u <= 0x9F);
}

// Steps 1 and 2 of the preparation; step 3 is left to the caller.
QString encodedAfterFirstEquals(const QString& document)
{
    // Without "=" the whole document stays unencoded; with it, "a=é b" becomes "a=%C3%A9%20b".
    const qsizetype equals = document.indexOf(u'=');
    QString out = equals < 0 ? document : document.left(equals + 1);
    if (equals >= 0) {
        const QString rest = document.mid(equals + 1);
        // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is encoded as its four UTF-8
        // bytes and not as two halves.
        for (char32_t c : rest.toUcs4()) {
            if (keptAsIs(c)) {
                out += QChar(c);
                continue;
            }
            for (char b : QString::fromUcs4(&c, 1).toUtf8()) {
                static const char hex[] = "0123456789ABCDEF";
                out += u'%';
                // Byte C3 gives digit 12, "C", and then digit 3. The cast matters where char is
                // signed: a negative byte would index before the table.
                out += QLatin1Char(hex[uchar(b) >> 4]);
                out += QLatin1Char(hex[uchar(b) & 15]);
            }
        }
    }
    // Trimming follows the encoding, so a trailing space after the "=" is already %20 and stays,
    // while one in a document without "=" is cut.
    qsizetype from = 0, to = out.size();
    while (from < to && trimmed(out[from]))
        ++from;
    while (to > from && trimmed(out[to - 1]))
        --to;
    return out.mid(from, to - from);
}

// The characters of document[from, to) that arrive as "?": above 127 before
// the first "=", and code 128 (kept by the encoder) after it. The ends of a
// request document are its tags, which the trim never reaches.
bool arrivesAsQuestionMark(const QString& document, qsizetype equals, qsizetype i)
{
    const char16_t c = document[i].unicode();
    const bool encoded = equals >= 0 && i > equals;
    return encoded ? c == 0x80 : c > 127;
}

QStringList lostBetween(const QString& document, qsizetype from, qsizetype to)
{
    // Sought in the whole document even when only a range is examined: a "=" in the folder name
    // already puts the text behind it on the encoded side.
    const qsizetype equals = document.indexOf(u'=');
    QStringList lost;
    for (qsizetype i = from; i < to; ++i) {
        if (!arrivesAsQuestionMark(document, equals, i))
            continue;
        QString character(document[i]);
        // Before the first "=" both halves of a surrogate pair are lost; they are listed as one
        // character and the second half is skipped.
        if (document[i].isHighSurrogate() && i + 1 < to && document[i + 1].isLowSurrogate())
            character += document[++i];
        if (!lost.contains(character))
            lost << character;
    }
    return lost;
}

// The length of this head is the offset of the text inside a write request. lostInText and
// withLostReplaced count from it, so writeRequest must keep putting the text directly after it.
QString writeHead(const QString& folder, const QString& fileName)
{
    return QStringLiteral("<zop><req><tpreq>ENVIO</tpreq><pasta>") + folder + QStringLiteral("</pasta><arquivo>")
        + fileName + QStringLiteral("</arquivo><texto>");
}

// Typographic marks that have an obvious plain form but no decomposition.
QString plainPunctuation(char32_t c)
{
    switch (c) {
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x00AB: case 0x00BB:
        return QStringLiteral("\"");
    case 0x2018: case 0x2019: case 0x201A: case 0x201B:
        return QStringLiteral("'");
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
        return QStringLiteral("-");
    default:
        return {};
    }
}

// The character's letter without its accent, or its plain ASCII form; "?"
// when it has none.
QString replacementFor(const QString& character)
{
    // These marks are looked up first because normalization leaves them outside ASCII, and the
    // loop below would answer "?".
    const QString punctuation = plainPunctuation(character.toUcs4().value(0));
    if (!punctuation.isEmpty())
        return punctuation;
    QString plain;
    // "é" decomposes into "e" and a combining accent, which is skipped, giving "e". "€" does not
    // decompose and gives "?"; one part without an ASCII form makes the whole answer "?".
    for (QChar c : character.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.unicode() < 32 || c.unicode() > 126)
            return QStringLiteral("?");
        plain += c;
    }
    return plain.isEmpty() ? QStringLiteral("?") : plain;
}

QString quotedList(const QStringList& characters)
{
    QStringList quoted;
    for (const QString& c : characters)
        quoted << u'"' + c + u'"';
    return quoted.join(QStringLiteral(", "));
}

QString namesRefusal(const QStringList& lost, const QString& fileName)
{
    // Both values go into one arg() call, which substitutes in a single pass, so a "%2" inside a
    // file name stays as it is. Chained calls would replace it.
    return QStringLiteral("O nome da pasta ou do arquivo %1 contém %2, que não pode ser enviado ao servidor !!")
        .arg(fileName, quotedList(lost));
}

QString lostRefusal(const QStringList& lost, const QString& fileName)
{
    if (lost.size() == 1)
        return QStringLiteral("O caractere %1 não pode ser enviado ao servidor: %2 não foi gravado !!")
            .arg(quotedList(lost), fileName);
    return QStringLiteral("Os caracteres %1 não podem ser enviados ao servidor: %2 não foi gravado !!")
        .arg(quotedList(lost), fileName);
}

QString charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        // The parameter name matches in any case and the value may be quoted: Charset="UTF-8"
        // gives utf-8. The 8 is the length of "charset=".
        if (p.toLower().startsWith("charset="))
            return QString::fromLatin1(p.mid(8).trimmed()).remove(u'"').remove(u'\'').toLower();
    }
    return {};
}

QString pathText(const QString& field)
{
    // Touches the data module's table and leaves it open, so it belongs on that module's thread
    // and not inside runExchange.
    zop::db::TableDataset& path = zop::dm().tblpath;
    if (!path.isOpen())
        path.open();
    return path.fieldText(field);
}

QString exchangeFailure(const HttpResponse& response, const QString& service)
{
    switch (response.failure) {
    case HttpFailure::TimedOut:
        return QStringLiteral("O serviço de arquivos (%1) não respondeu a tempo: %2").arg(service, response.error);
    // The limit shown is the one prepareExchange puts on the request, 4194304 bytes.
    case HttpFailure::TooLarge:
        return QStringLiteral("A resposta do serviço de arquivos (%1) passou de %2 bytes.")
            .arg(service)
            .arg(maxSharedTextBytes);
    case HttpFailure::Status:
        return QStringLiteral("O serviço de arquivos (%1) respondeu com o erro HTTP %2.").arg(service).arg(response.status);
    default:
        return QStringLiteral("Não foi possível falar com o serviço de arquivos (%1): %2").arg(service, response.error);
    }
}

QString statusOf(const QString& reply)
{
    return pegatag(QStringLiteral("status"), reply);
}

QString statusRefusal(const QString& reply, const QString& action, const QString& fileName)
{
    const QString status = statusOf(reply);
    return QStringLiteral("O serviço de arquivos recusou %1 de %2 (status %3).")
        .arg(action, fileName, status.isEmpty() ? QStringLiteral("ausente") : u'"' + status + u'"');
}

} // namespace

QString readRequest(const QString& folder, const QString& fileName)
{
    return QStringLiteral("<zop><req><tpreq>RECTXT</tpreq><pasta>") + folder + QStringLiteral("</pasta><arquivo>")
        + fileName + QStringLiteral("</arquivo></req></zop>");
}

QString writeRequest(const QString& text, const QString& folder, const QString& fileName)
{
    return writeHead(folder, fileName) + text + textClosing;
}

QByteArray formBody(const QString& document)
{
    QString text = encodedAfterFirstEquals(document);
    // Works on UTF-16 units, so a surrogate pair before the "=" becomes two question marks.
    // Afterwards the text is 7-bit and toLatin1 loses nothing.
    for (QChar& c : text)
        if (c.unicode() > 127)
            c = u'?';
    return text.toLatin1();
}

QStringList lostCharacters(const QString& document)
{
    return lostBetween(document, 0, document.size());
}

QList<LostCharacter> lostInText(const QString& text, const QString& folder, const QString& fileName)
{
    const qsizetype start = writeHead(folder, fileName).size();
    QList<LostCharacter> lost;
    for (const QString& c : lostBetween(writeRequest(text, folder, fileName), start, start + text.size()))
        lost.append({c, replacementFor(c)});
    return lost;
}

QString withLostReplaced(const QString& text, const QString& folder, const QString& fileName)
{
    const QString document = writeRequest(text, folder, fileName);
    // Taken from the original text and not updated, although a replacement can itself yield a "=",
    // as "≠" does. Replacements are plain ASCII, which travels on either side of it.
    const qsizetype equals = document.indexOf(u'=');
    const qsizetype start = writeHead(folder, fileName).size();
    QString sent;
    qsizetype from = 0;
    // Only the positions the route loses change: the same character after
    // the first "=" travels whole.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (arrivesAsQuestionMark(document, equals, start + i)) {
            // Copies the untouched stretch since the last replacement. For "aéb" with no "="
            // before it, this adds "a", then "e" is added and from becomes 2; the return adds "b".
            sent += QStringView(text).mid(from, i - from);
            sent += replacementFor(text.mid(i, length));
            from = i + length;
        }
        i += length - 1;
    }
    return sent + text.mid(from);
}

QString closingTagIn(const QString& text)
{
    // The answer follows the order of this list, not the position in the text: a text holding the
    // zop tag first and the req tag later reports the req tag.
    for (const char* tag : {"</texto>", "</req>", "</zop>"})
        if (text.contains(QLatin1String(tag), Qt::CaseInsensitive))
            return QLatin1String(tag);
    return {};
}

QString replaceQuestion(const QString& text, const QString& folder, const QString& fileName)
{
    const QList<LostCharacter> lost = lostInText(text, folder, fileName);
    if (lost.isEmpty())
        return {};
    QStringList swaps;
    for (const LostCharacter& c : lost)
        swaps << QStringLiteral("\"%1\" por \"%2\"").arg(c.character, c.replacement);
    return QStringLiteral("O servidor não recebe alguns caracteres de %1. Enviar o texto trocando %2? "
                          "Sem a troca, o texto do servidor fica como está ?!")
        .arg(fileName, swaps.join(QStringLiteral(", ")));
}

QString writeRefusal(const QString& text, const QString& folder, const QString& fileName, Untravelled untravelled)
{
    // Locally the code page is the only test, and the choice in untravelled has no effect.
    if (!zop::dm().remoteMode())
        return codePageRefusal(text, fileName);
    // The names are tested under both choices of untravelled, since withLostReplaced changes the
    // text alone.
    const QStringList names = lostBetween(writeHead(folder, fileName), 0, writeHead(folder, fileName).size());
    if (!names.isEmpty())
        return namesRefusal(names, fileName);
    // The closing tags are sought in the text as it will be sent, because a replacement can create
    // one: full-width angle brackets before the first "=" decompose into the plain ones.
    const QString sent = untravelled == Untravelled::Replace ? withLostReplaced(text, folder, fileName) : text;
    const QString closing = closingTagIn(sent);
    if (!closing.isEmpty())
        return QStringLiteral("O texto de %1 contém \"%2\" e não pode ser gravado no servidor !!").arg(fileName, closing);
    // After a replacement this list is empty, so lost characters refuse the write only under
    // Untravelled::Refuse.
    QStringList lost;
    for (const LostCharacter& c : lostInText(sent, folder, fileName))
        lost << c.character;
    return lost.isEmpty() ? QString() : lostRefusal(lost, fileName);
}

PreparedExchange prepareExchange(const QString& document)
{
    PreparedExchange prepared;
    // Only the name is read here. Its address is looked up in runExchange, because that lookup
    // waits on the network.
    prepared.hostName = pathText(QStringLiteral("hostserver")).trimmed();
    HttpRequest& post = prepared.post;
    post.method = "POST";
    post.headers = {
        {"Accept", "text/html, */*"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"},
        {"Content-Type", "application/x-www-form-urlencoded"},
    };
    post.body = formBody(document);
    post.http10 = true;
    post.connectTimeoutMs = connectMs;
    post.readTimeoutMs = readMs;
    post.totalTimeoutMs = totalMs;
    post.maxBodyBytes = maxSharedTextBytes;
    post.maxRedirects = 15;
    return prepared;
}

// Takes its own copy of the prepared exchange and adds the address and the cancel flag to it, so
// the caller's original can be run again.
TextRead runExchange(PreparedExchange prepared, int totalBoundMs, const std::atomic<bool>* cancel)
{
    HttpRequest& post = prepared.post;
    // The caller's bound can only shorten the exchange: 5000 cuts a total of 10000 to 5000, while
    // 20000 leaves it at 10000.
    if (totalBoundMs > 0)
        post.totalTimeoutMs = std::min(post.totalTimeoutMs, totalBoundMs);
    post.cancel = cancel;
    const QString host = iphost(prepared.hostName);
    if (host.isEmpty())
        return TextRead::failed(QStringLiteral("O endereço do servidor \"%1\" não foi encontrado.").arg(prepared.hostName));
    post.url = QStringLiteral("http://%1:%2").arg(host).arg(port);
    const HttpResponse response = httpExchange(post);
    if (!response.ok)
        return TextRead::failed(exchangeFailure(response, QStringLiteral("%1:%2").arg(host).arg(port)));
    return TextRead::done(decodeReply(response.body, response.contentType));
}

TextRead exchange(const QString& document)
{
    // The name lookup and the exchange both wait on the network: neither
    // holds the window.
    return runResponsive([prepared = prepareExchange(document)] { return runExchange(prepared); });
}

int oneBoundMs()
{
    return std::max(connectMs, readMs);
}

QString givenUpReason(const QString& hostName, int boundMs)
{
    // The bound is shown in seconds with a decimal comma and up to three significant digits: 5000
    // gives "5" and 2500 gives "2,5".
    return QStringLiteral("O serviço de arquivos (%1:%2) não respondeu a tempo: nada em %3 s.")
        .arg(hostName)
        .arg(port)
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(boundMs / 1000.0, 'g', 3));
}

void setExchangeBounds(int connect, int read, int total)
{
    connectMs = connect;
    readMs = read;
    totalMs = total;
}

QString decodeReply(const QByteArray& body, const QByteArray& contentType)
{
    const QString charset = charsetOf(contentType);
    if (charset == u"windows-1252" || charset == u"cp1252")
        return fromWindows1252(body);
    // The names excluded here go straight to the Latin-1 conversion below, and so does a charset
    // that QStringDecoder does not know, so a reply is decoded in any case.
    if (!charset.isEmpty() && charset != u"iso-8859-1" && charset != u"latin1" && charset != u"us-ascii") {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder(body);
    }
    return QString::fromLatin1(body);
}

QString replyText(const QString& reply)
{
    static const QString opening = QStringLiteral("<texto>");
    static const QString closing = QStringLiteral("</texto>");
    const qsizetype open = reply.indexOf(opening);
    if (open < 0)
        return {};
    const qsizetype start = open + opening.size();
    // True when there is no closing tag (-1) or when the first one stands before the opening tag.
    // The length computed below needs a closing tag after start, so pegatag handles these replies.
    if (reply.indexOf(closing) < start)
        return pegatag(QStringLiteral("texto"), reply);
    // The service inserts the text unescaped: its own "</texto>" is the last one.
    return reply.mid(start, reply.lastIndexOf(closing) - start);
}

} // namespace zop::fileservice

namespace {

using namespace zop::fileservice;

QString localFile(const QString& folder, const QString& fileName)
{
    return folder + QDir::separator() + fileName;
}

} // namespace

QString zop::codePageRefusal(const QString& text, const QString& fileName)
{
    const QStringList outside = outsideWindows1252(text);
    if (outside.isEmpty())
        return {};
    if (outside.size() == 1)
        return QStringLiteral("O caractere %1 não pode ser gravado em %2 (página de código Windows-1252) !!")
            .arg(quotedList(outside), fileName);
    return QStringLiteral("Os caracteres %1 não podem ser gravados em %2 (página de código Windows-1252) !!")
        .arg(quotedList(outside), fileName);
}

zop::SharedTextRead::SharedTextRead(const QString& folder, const QString& fileName)
    : remote_(dm().remoteMode()), fileName_(fileName)
{
    // A local read needs nothing from the service: exchange_ stays empty, and hostName() with it.
    // The same holds for a refused remote read.
    if (!remote_) {
        localFile_ = localFile(folder, fileName);
        return;
    }
    const QString document = readRequest(folder, fileName);
    const QStringList lost = lostCharacters(document);
    if (!lost.isEmpty()) { // a name changed on the way would name another file
        refusal_ = namesRefusal(lost, fileName);
        return;
    }
    exchange_ = prepareExchange(document);
}

QString zop::SharedTextRead::hostName() const
{
    return exchange_.hostName;
}

zop::TextRead zop::SharedTextRead::run(int totalBoundMs, const std::atomic<bool>* cancel) const
{
    // From here on only members filled by the constructor are used, not dm(), which is what lets
    // the read run away from the data module's thread.
    if (!remote_)
        return readTextLines(localFile_, maxSharedTextBytes);
    if (!refusal_.isEmpty())
        return TextRead::failed(refusal_);
    const TextRead reply = runExchange(exchange_, totalBoundMs, cancel);
    if (!reply.ok)
        return reply;
    // The order decides the reason given: first a failed exchange, then a status other than "OK",
    // and only then a missing text.
    if (statusOf(reply.text) != u"OK")
        return TextRead::failed(statusRefusal(reply.text, QStringLiteral("a leitura"), fileName_));
    // Tells a reply without the text element from one whose element is empty; the empty one is a
    // successful read of an empty text.
    if (!reply.text.contains(QStringLiteral("<texto>")))
        return TextRead::failed(QStringLiteral("A resposta do serviço de arquivos não trouxe o texto de %1.").arg(fileName_));
    return TextRead::done(replyText(reply.text));
}

zop::TextRead zop::readSharedText(const QString& folder, const QString& fileName)
{
    const SharedTextRead read(folder, fileName);
    if (!read.remote())
        return read.run();
    // Capturing by reference holds because runResponsive hands back the read's own result, so
    // `read` outlives the call.
    return runResponsive([&read] { return read.run(); });
}

zop::Outcome zop::writeSharedText(const QString& text, const QString& folder, const QString& fileName,
                                  Untravelled untravelled)
{
    if (!dm().remoteMode())
        return writeTextFile(text, localFile(folder, fileName));
    const QString why = writeRefusal(text, folder, fileName, untravelled);
    if (!why.isEmpty())
        return Outcome::failed(why);
    // Has to be the same choice writeRefusal made, so that the text sent is the text it judged.
    const QString sent = untravelled == Untravelled::Replace ? withLostReplaced(text, folder, fileName) : text;
    const TextRead reply = exchange(writeRequest(sent, folder, fileName));
    if (!reply.ok)
        return Outcome::failed(reply.reason);
    if (statusOf(reply.text) != u"OK")
        return Outcome::failed(statusRefusal(reply.text, QStringLiteral("a gravação"), fileName));
    return Outcome::done();
}

QString pastadados()
{
    const QString dados = pathText(QStringLiteral("dados"));
    return dados.isEmpty() ? QStringLiteral("c:\\zop\\tr71-k\\dados") : dados;
}

QString pastadocumentos()
{
    if (zop::dm().remoteMode())
        return pastadados() + QStringLiteral("\\documentos"); // the server's machine resolves it
    return QDir(pastadados()).filePath(QStringLiteral("documentos"));
}

QString lerarquivotexto(const QString& folder, const QString& fileName)
{
    const zop::TextRead read = zop::readSharedText(folder, fileName);
    return read.ok ? read.text : QString();
}

bool gravararquivotexto(const QString& text, const QString& folder, const QString& fileName)
{
    if (!zop::dm().remoteMode())
        return gravatexto(text, localFile(folder, fileName));
    // The check runs here to show the alert, and writeSharedText repeats it silently. A failure
    // during the exchange itself comes back as false with no alert from this function.
    const QString why = writeRefusal(text, folder, fileName);
    if (!why.isEmpty()) {
        zop::ui().beep();
        zop::ui().alerta(why, 0);
        return false;
    }
    return zop::writeSharedText(text, folder, fileName).ok;
}

QString enviaservidor(const QString& request)
{
    const zop::TextRead reply = exchange(request);
    // A failed exchange takes the form of a service reply, so callers need only look at the
    // status. A reply that did arrive is returned unchanged, whatever its status.
    return reply.ok ? reply.text : failureReply;
}
