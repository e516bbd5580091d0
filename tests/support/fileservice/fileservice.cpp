#include "fileservice.h"

#include "common/texts.h"
#include "common/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zop::test {

class FileServiceWorker : public QObject {
    Q_OBJECT
public:
    explicit FileServiceWorker(FileService& owner) : owner_(owner) {}

    Q_INVOKABLE bool start(const QString& address)
    {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &FileServiceWorker::accept);
        return server_->listen(QHostAddress(address), 12003);
    }

    Q_INVOKABLE void stop()
    {
        delete server_; // its pending sockets go with it
        server_ = nullptr;
    }

private:
    void accept()
    {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QObject::destroyed, this, [this, s] { pending_.remove(s); });
        }
    }

    void read(QTcpSocket* s)
    {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : FileService::headerLines(buffer))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        const QByteArray raw = buffer.left(end + 4 + length);
        pending_.remove(s);
        int delayMs = 0;
        const QByteArray reply = owner_.answer(raw, &delayMs);
        QPointer<QTcpSocket> socket(s);
        QTimer::singleShot(delayMs, this, [socket, reply] {
            if (!socket)
                return;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    FileService& owner_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> pending_;
};

namespace {

QByteArray httpReply(int code, const QByteArray& reason, const QByteArray& body,
                     const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QByteArray raw = "HTTP/1.0 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    for (const auto& [name, value] : headers)
        raw += name + ": " + value + "\r\n";
    return raw + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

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
    thread_.setObjectName(QStringLiteral("FileService"));
    thread_.start();
    worker_ = new FileServiceWorker(*this);
    worker_->moveToThread(&thread_);
    QMetaObject::invokeMethod(worker_, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, listening_),
                              Q_ARG(QString, address));
}

FileService::~FileService()
{
    QMetaObject::invokeMethod(worker_, "stop", Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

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

QByteArray FileService::requestLine(const QByteArray& raw)
{
    return raw.left(raw.indexOf("\r\n"));
}

QList<QByteArray> FileService::headerLines(const QByteArray& raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    QList<QByteArray> lines = raw.left(end < 0 ? raw.size() : end).split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    for (QByteArray& l : lines)
        l = l.trimmed();
    return lines;
}

QByteArray FileService::body(const QByteArray& raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : raw.mid(end + 4);
}

QString FileService::decodeBody(const QByteArray& body)
{
    const qsizetype equals = body.indexOf('=');
    if (equals < 0)
        return QString::fromUtf8(body);
    return QString::fromUtf8(body.left(equals + 1) + QByteArray::fromPercentEncoding(body.mid(equals + 1)));
}

QByteArray FileService::answer(const QByteArray& raw, int* delayMs)
{
    const Options o = options();
    *delayMs = o.delayMs;
    {
        QMutexLocker lock(&mutex_);
        requests_ << raw;
    }
    const QByteArray target = requestLine(raw).split(' ').value(1);
    if (o.redirectFirst && target == "/")
        return httpReply(307, "Temporary Redirect", {}, {{"Location", "/servico"}}); // keeps the POST
    if (o.httpStatus != 200)
        return httpReply(o.httpStatus, "Erro", "falha", {{"Content-Type", "text/plain"}});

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
    QString reply = QStringLiteral("<zop><resp><status>") + status + QStringLiteral("</status>");
    if (withText)
        reply += QStringLiteral("<texto>") + texto + QStringLiteral("</texto>");
    reply += QStringLiteral("</resp></zop>");
    QByteArray contentType = "text/xml";
    if (!o.charset.isEmpty())
        contentType += "; charset=" + o.charset;
    return httpReply(200, "OK", encoded(reply, o.charset), {{"Content-Type", contentType}});
}

} // namespace zop::test

#include "fileservice.moc"
