#include "fileexchange.h"

#include "common/http.h"
#include "common/network.h"
#include "common/textfiles.h"
#include "common/texts.h"
#include "common/uiservices.h"
#include "common/windows1252.h"
#include "dm.h"

#include <QDir>
#include <QStringDecoder>

namespace zop::fileservice {

namespace {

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
    const qsizetype equals = document.indexOf(u'=');
    QString out = equals < 0 ? document : document.left(equals + 1);
    if (equals >= 0) {
        const QString rest = document.mid(equals + 1);
        for (char32_t c : rest.toUcs4()) {
            if (keptAsIs(c)) {
                out += QChar(c);
                continue;
            }
            for (char b : QString::fromUcs4(&c, 1).toUtf8()) {
                static const char hex[] = "0123456789ABCDEF";
                out += u'%';
                out += QLatin1Char(hex[uchar(b) >> 4]);
                out += QLatin1Char(hex[uchar(b) & 15]);
            }
        }
    }
    qsizetype from = 0, to = out.size();
    while (from < to && trimmed(out[from]))
        ++from;
    while (to > from && trimmed(out[to - 1]))
        --to;
    return out.mid(from, to - from);
}

QString charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            return QString::fromLatin1(p.mid(8).trimmed()).remove(u'"').remove(u'\'').toLower();
    }
    return {};
}

} // namespace

QString readRequest(const QString& folder, const QString& fileName)
{
    return QStringLiteral("<zop><req><tpreq>RECTXT</tpreq><pasta>") + folder + QStringLiteral("</pasta><arquivo>")
        + fileName + QStringLiteral("</arquivo></req></zop>");
}

QString writeRequest(const QString& text, const QString& folder, const QString& fileName)
{
    return QStringLiteral("<zop><req><tpreq>ENVIO</tpreq><pasta>") + folder + QStringLiteral("</pasta><arquivo>")
        + fileName + QStringLiteral("</arquivo><texto>") + text + QStringLiteral("</texto></req></zop>");
}

QByteArray formBody(const QString& document)
{
    QString text = encodedAfterFirstEquals(document);
    for (QChar& c : text)
        if (c.unicode() > 127)
            c = u'?';
    return text.toLatin1();
}

QChar lostCharacter(const QString& document)
{
    for (QChar c : encodedAfterFirstEquals(document))
        if (c.unicode() > 127)
            return c;
    return {};
}

QString decodeReply(const QByteArray& body, const QByteArray& contentType)
{
    const QString charset = charsetOf(contentType);
    if (charset == u"windows-1252" || charset == u"cp1252")
        return fromWindows1252(body);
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
    if (reply.indexOf(closing) < start)
        return pegatag(QStringLiteral("texto"), reply);
    // The service inserts the text unescaped: its own "</texto>" is the last one.
    return reply.mid(start, reply.lastIndexOf(closing) - start);
}

} // namespace zop::fileservice

namespace {

using namespace zop::fileservice;

QString pathText(const QString& field)
{
    zop::db::TableDataset& path = zop::dm().tblpath;
    if (!path.isOpen())
        path.open();
    return path.fieldText(field);
}

QString localFile(const QString& folder, const QString& fileName)
{
    return folder + QDir::separator() + fileName;
}

bool succeeded(const QString& reply)
{
    return pegatag(QStringLiteral("status"), reply) == u"OK";
}

// Why a write request cannot reach the service whole; "" when it can. The
// values travel unescaped and the service may not read another encoding,
// so a closing tag inside the text or a character that would become "?" is
// refused rather than stored cut or changed.
QString refusal(const QString& text, const QString& fileName, const QString& document)
{
    for (const char* tag : {"</texto>", "</req>", "</zop>"}) {
        const QString closing = QLatin1String(tag);
        if (text.contains(closing, Qt::CaseInsensitive))
            return QStringLiteral("O texto de %1 contém \"%2\" e não pode ser gravado no servidor !!")
                .arg(fileName, closing);
    }
    const QChar lost = lostCharacter(document);
    if (!lost.isNull())
        return QStringLiteral("O caractere \"%1\" não pode ser enviado ao servidor: %2 não foi gravado !!")
            .arg(lost)
            .arg(fileName);
    return {};
}

} // namespace

QString zop::fileservice::writeRefusal(const QString& text, const QString& folder, const QString& fileName)
{
    if (!zop::dm().remoteMode())
        return {};
    return refusal(text, fileName, writeRequest(text, folder, fileName));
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
    if (!zop::dm().remoteMode())
        return letexto(localFile(folder, fileName));
    const QString document = readRequest(folder, fileName);
    if (!lostCharacter(document).isNull())
        return {}; // a name changed on the way would name another file
    const QString reply = enviaservidor(document);
    return succeeded(reply) ? replyText(reply) : QString();
}

bool gravararquivotexto(const QString& text, const QString& folder, const QString& fileName)
{
    if (!zop::dm().remoteMode())
        return gravatexto(text, localFile(folder, fileName));
    const QString why = writeRefusal(text, folder, fileName);
    if (!why.isEmpty()) {
        zop::ui().beep();
        zop::ui().alerta(why, 0);
        return false;
    }
    return succeeded(enviaservidor(writeRequest(text, folder, fileName)));
}

QString enviaservidor(const QString& request)
{
    const QString host = iphost(pathText(QStringLiteral("hostserver")).trimmed());
    if (host.isEmpty())
        return failureReply;

    zop::HttpRequest post;
    post.url = QStringLiteral("http://%1:%2").arg(host).arg(port);
    post.method = "POST";
    post.headers = {
        {"Accept", "text/html, */*"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"},
        {"Content-Type", "application/x-www-form-urlencoded"},
    };
    post.body = formBody(request);
    post.http10 = true;
    post.connectTimeoutMs = 5000;
    post.readTimeoutMs = 5000;
    post.maxRedirects = 15;

    const zop::HttpResponse response = zop::httpExchange(post);
    if (!response.ok)
        return failureReply;
    return decodeReply(response.body, response.contentType);
}
