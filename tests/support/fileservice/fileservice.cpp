#include "fileservice.h"

#include "common/texts.h"
#include "common/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zop::test {

namespace {

QByteArray encoded(const QString& text, const QByteArray& charset)
{
    const QByteArray c = charset.toLower();
    if (c == "utf-8")
        return text.toUtf8();
    if (c == "windows-1252") {
        try {
            return toWindows1252(text);
        } catch (...) {
            return text.toLatin1();
        }
    }
    return text.toLatin1();
}

} // namespace

FileService::FileService(const QString& address) : FileService(address, Options()) {}

FileService::FileService(const QString& address, const Options& options)
    : address_(address), options_(options)
{
    peer_ = std::make_unique<HttpPeer>(address, 12003, [this](const QByteArray& raw) { return answer(raw); });
    listening_ = peer_->listening();
}

FileService::~FileService() = default;

void FileService::setOptions(const Options& options)
{
    QMutexLocker lock(&mutex_);
    options_ = options;
}

FileService::Options FileService::options() const
{
    QMutexLocker lock(&mutex_);
    return options_;
}

QString FileService::localPath(const QString& pasta, const QString& arquivo) const
{
    QStringList parts;
    for (QString part : QString(pasta).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        part.remove(u':');
        if (part.isEmpty() || part == u"." || part == u"..")
            return {};
        parts << part;
    }
    if (arquivo.isEmpty() || arquivo.contains(u'/') || arquivo.contains(u'\\') || arquivo == u"..")
        return {};
    parts << arquivo;
    return QDir(root()).filePath(parts.join(u'/'));
}

void FileService::putFile(const QString& pasta, const QString& arquivo, const QString& text)
{
    const QString file = localPath(pasta, arquivo);
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

bool FileService::hasFile(const QString& pasta, const QString& arquivo) const
{
    const QString file = localPath(pasta, arquivo);
    return !file.isEmpty() && QFileInfo::exists(file);
}

QString FileService::fileText(const QString& pasta, const QString& arquivo) const
{
    QFile f(localPath(pasta, arquivo));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<QByteArray> FileService::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

QStringList FileService::documents() const
{
    QMutexLocker lock(&mutex_);
    return documents_;
}

QString FileService::decodeBody(const QByteArray& body)
{
    const qsizetype equals = body.indexOf('=');
    if (equals < 0)
        return QString::fromUtf8(body);
    return QString::fromUtf8(body.left(equals + 1) + QByteArray::fromPercentEncoding(body.mid(equals + 1)));
}

// On the peer's thread: one request document in, one reply document out.
HttpPeer::Answer FileService::answer(const QByteArray& raw)
{
    const Options o = options();
    const auto reply = [&o](int code, const QByteArray& reason, const QByteArray& body,
                            const QList<QPair<QByteArray, QByteArray>>& headers) {
        return HttpPeer::Answer{rawhttp::reply("HTTP/1.0", code, reason, body, headers), o.delayMs};
    };
    {
        QMutexLocker lock(&mutex_);
        requests_ << raw;
    }
    switch (o.endless) {
    case Options::Endless::Drip:
        return endless::drip(o.endlessEveryMs, o.endlessTimes);
    case Options::Endless::ContinueFlood:
        return endless::continueFlood(o.endlessEveryMs, o.endlessTimes);
    case Options::Endless::Body:
        return endless::body(o.endlessTimes);
    case Options::Endless::None:
        break;
    }
    const QByteArray target = requestLine(raw).split(' ').value(1);
    if (o.redirectFirst && target == "/")
        return reply(307, "Temporary Redirect", {}, {{"Location", "/servico"}}); // keeps the POST
    if (o.httpStatus != 200)
        return reply(o.httpStatus, "Erro", "falha", {{"Content-Type", "text/plain"}});

    const QString document = decodeBody(body(raw));
    {
        QMutexLocker lock(&mutex_);
        documents_ << document;
    }
    const QString tpreq = pegatag(QStringLiteral("tpreq"), document);
    const QString file = localPath(pegatag(QStringLiteral("pasta"), document), pegatag(QStringLiteral("arquivo"), document));
    QString status = QStringLiteral("ERRO");
    QString texto;
    bool withText = false;
    if (o.refuse) {
        // nothing is touched
    } else if (!file.isEmpty() && tpreq == u"ENVIO") {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        const QByteArray bytes = pegatag(QStringLiteral("texto"), document).toUtf8();
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
            status = QStringLiteral("OK");
    } else if (!file.isEmpty() && tpreq == u"RECTXT") {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            texto = QString::fromUtf8(f.readAll());
            withText = true;
            status = QStringLiteral("OK");
        }
    }
    if (status == u"OK" && o.lowercaseOk)
        status = QStringLiteral("ok");
    QString answer = QStringLiteral("<zop><resp><status>") + status + QStringLiteral("</status>");
    if (withText)
        answer += QStringLiteral("<texto>") + texto + QStringLiteral("</texto>");
    answer += QStringLiteral("</resp></zop>");
    QByteArray contentType = "text/xml";
    if (!o.charset.isEmpty())
        contentType += "; charset=" + o.charset;
    return reply(200, "OK", encoded(answer, o.charset), {{"Content-Type", contentType}});
}

} // namespace zop::test

