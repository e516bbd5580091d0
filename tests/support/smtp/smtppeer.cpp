/*
 * Plays the server side of an SMTP dialogue on a thread of its own and keeps a record of what the
 * client did. SmtpPeer starts the thread, moves a worker there and has it listen through a
 * blocking call, so the port is known when the constructor returns. For each connection read()
 * cuts the bytes into lines and answer() replies according to the state in its Session. The worker
 * writes the record through note() under the peer's mutex, and record() copies it out under the
 * same lock. On destruction the worker must close its server on its own thread before that thread
 * ends.
 */
#include "smtppeer.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <functional>

namespace zop::test {

namespace {

// A server that hands out QSslSocket connections, so that each may turn to TLS.
class SslServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    // The base class would create a plain QTcpSocket, which cannot turn to TLS later. A QSslSocket
    // acts as a plain one until encryption starts, and accept() relies on this type for its cast.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

} // namespace

// Its slots run on the peer's thread, so sessions_ needs no lock; the record in SmtpPeer is what
// both threads touch.
class SmtpPeerWorker : public QObject {
    Q_OBJECT
public:
    SmtpPeerWorker(SmtpPeer& peer, const SmtpPeer::Options& options) : peer_(peer), options_(options) {}

    Q_INVOKABLE quint16 start(const QString& address)
    {
        // Created here and not in the constructor, so that the server and its sockets belong to
        // the peer's thread. Port 0 lets the system choose, and a returned 0 means that listening
        // failed.
        server_ = new SslServer(this);
        connect(server_, &QTcpServer::newConnection, this, &SmtpPeerWorker::accept);
        return server_->listen(QHostAddress(address), 0) ? server_->serverPort() : quint16(0);
    }

    Q_INVOKABLE void stop()
    {
        delete server_; // closes open connections too (they are its children)
        server_ = nullptr;
    }

private:
    // The state of one connection's dialogue; buffer holds bytes that do not yet make a whole
    // line.
    struct Session {
        QByteArray buffer;
        bool inData = false;
        QByteArray data;
        // Names the login answer expected next; while it is empty, lines are read as commands.
        QByteArray authStep; // "", "plain", "login-user", "login-password"
        QByteArray loginUser;
    };

    void accept()
    {
        // One newConnection signal can stand for several waiting clients, hence the loop.
        while (QTcpSocket* next = server_->nextPendingConnection()) {
            auto* s = static_cast<QSslSocket*>(next);
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // No session, greeting or read handler is set up, so the client stays connected and
            // waits until its own time-out.
            if (options_.behaviour == SmtpPeer::Behaviour::Silent)
                continue;
            sessions_[s] = Session{};
            // The socket is already being destroyed when this runs, so the pointer serves only as
            // a key.
            connect(s, &QObject::destroyed, this, [this, s] { sessions_.remove(s); });
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            if (options_.tls == SmtpPeer::Tls::Implicit) {
                // Under implicit TLS the greeting has to wait for the end of the handshake, and
                // the handler is connected before that handshake starts.
                connect(s, &QSslSocket::encrypted, this, [s] { s->write("220 127.0.0.1 ESMTP teste\r\n"); });
                encrypt(s);
            } else {
                s->write("220 127.0.0.1 ESMTP teste\r\n");
            }
        }
    }

    void encrypt(QSslSocket* s)
    {
        QFile certificate(options_.certificateFile);
        QFile key(options_.keyFile);
        certificate.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        s->setLocalCertificate(QSslCertificate(certificate.readAll(), QSsl::Pem));
        s->setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
        // Certificate and key must be set by now. The call returns at once and the handshake goes
        // on in the event loop.
        s->startServerEncryption();
    }

    void read(QSslSocket* s)
    {
        Session& session = sessions_[s];
        session.buffer += s->readAll();
        qsizetype end;
        // A read may bring several lines or part of one: "NOOP\r\nQU" yields NOOP and leaves "QU"
        // for later. The session is looked up first because answer() may have removed it, which
        // leaves the reference dangling.
        while (sessions_.contains(s) && (end = session.buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = session.buffer.left(end);
            session.buffer.remove(0, end + 2);
            answer(s, session, line);
        }
    }

    void note(const std::function<void(SmtpPeer::Record&)>& change)
    {
        QMutexLocker lock(&peer_.mutex_);
        change(peer_.record_);
    }

    // `sent` is what the client sent for the login, as it came.
    void login(QSslSocket* s, const QString& user, const QString& password, const QList<QByteArray>& sent)
    {
        // Noted before the reply, so the test can see the credentials of a refused login too.
        note([&](SmtpPeer::Record& r) {
            r.user = user;
            r.password = password;
        });
        if (options_.behaviour == SmtpPeer::Behaviour::EchoLogin)
            s->write("535-5.7.8 Recebido: " + sent.join(' ') + "\r\n535-5.7.8 Usuario " + user.toUtf8() + " senha "
                     + password.toUtf8() + "\r\n535 5.7.8 Login recusado\r\n");
        else if (options_.behaviour == SmtpPeer::Behaviour::RefuseLogin)
            s->write(options_.refusal + "\r\n");
        else
            s->write("235 2.7.0 Autenticado\r\n");
    }

    static QString fromBase64(const QByteArray& line)
    {
        return QString::fromUtf8(QByteArray::fromBase64(line.trimmed()));
    }

    void answer(QSslSocket* s, Session& session, const QByteArray& line)
    {
        // Message text and login answers are tested before commands: inside a message, a line
        // reading "QUIT" is just text.
        if (session.inData) {
            if (line != ".") {
                // Undoes dot-stuffing, so "..x" is stored as ".x", and puts back the line end that
                // read() took off.
                session.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                return;
            }
            session.inData = false;
            note([&](SmtpPeer::Record& r) {
                r.message = session.data;
                r.encrypted = s->isEncrypted();
            });
            s->write("250 2.0.0 Mensagem aceita\r\n");
            return;
        }
        if (session.authStep == "plain") {
            session.authStep.clear();
            const QList<QByteArray> parts = QByteArray::fromBase64(line.trimmed()).split('\0');
            // The decoded text has the form identity, NUL, user, NUL, password, so "\0u1\0pw"
            // splits into "", "u1" and "pw". value() gives an empty string for a missing part
            // instead of failing.
            login(s, QString::fromUtf8(parts.value(1)), QString::fromUtf8(parts.value(2)), {line});
            return;
        }
        if (session.authStep == "login-user") {
            session.authStep = "login-password";
            // Kept as it came, because login() may echo the raw lines; it is decoded once the
            // password has arrived.
            session.loginUser = line;
            s->write("334 UGFzc3dvcmQ6\r\n");
            return;
        }
        if (session.authStep == "login-password") {
            session.authStep.clear();
            login(s, fromBase64(session.loginUser), fromBase64(line), {session.loginUser, line});
            return;
        }

        const QByteArray verb = line.split(' ').value(0).toUpper();
        const QByteArray argument = line.mid(verb.size()).trimmed();
        // Unknown verbs are recorded too, but message lines and login answers are not, since they
        // returned above.
        note([&](SmtpPeer::Record& r) { r.commands << QString::fromLatin1(verb); });
        if (verb == "EHLO") {
            QByteArray reply = "250-127.0.0.1\r\n";
            // Offered just while the connection is in the clear; the EHLO a client repeats after
            // the handshake no longer shows it.
            if (options_.tls == SmtpPeer::Tls::StartTls && !s->isEncrypted())
                reply += "250-STARTTLS\r\n";
            s->write(reply + "250-AUTH " + options_.mechanisms + "\r\n250 8BITMIME\r\n");
        } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
            s->write("250 Ok\r\n");
        } else if (verb == "STARTTLS" && options_.tls == SmtpPeer::Tls::StartTls && !s->isEncrypted()) {
            // This reply must go out unencrypted before the handshake begins, because the client
            // waits for it before it starts TLS.
            s->write("220 2.0.0 Pronto para TLS\r\n");
            encrypt(s);
        } else if (verb == "AUTH") {
            const QList<QByteArray> words = argument.split(' ');
            const QByteArray mechanism = words.value(0).toUpper();
            if (mechanism == "PLAIN" && words.size() > 1) {
                const QList<QByteArray> parts = QByteArray::fromBase64(words[1]).split('\0');
                login(s, QString::fromUtf8(parts.value(1)), QString::fromUtf8(parts.value(2)), {line});
            } else if (mechanism == "PLAIN") {
                session.authStep = "plain";
                s->write("334 \r\n");
            } else if (mechanism == "LOGIN") {
                session.authStep = "login-user";
                s->write("334 VXNlcm5hbWU6\r\n");
            } else {
                s->write("504 5.5.4 Mecanismo desconhecido\r\n");
            }
        } else if (verb == "MAIL") {
            if (options_.behaviour == SmtpPeer::Behaviour::CloseMidDialogue) {
                s->abort();
                s->deleteLater();
                sessions_.remove(s);
                // Must return at once: removing the entry has ended the life of `session`.
                return;
            }
            note([&](SmtpPeer::Record& r) { r.mailFrom = between(argument); });
            s->write("250 2.1.0 Ok\r\n");
        } else if (verb == "RCPT") {
            note([&](SmtpPeer::Record& r) { r.rcptTo = between(argument); });
            s->write("250 2.1.5 Ok\r\n");
        } else if (verb == "DATA") {
            session.inData = true;
            // A second message on the same connection starts empty, and its text then replaces the
            // first in the record.
            session.data.clear();
            s->write("354 Envie a mensagem, termine com <CRLF>.<CRLF>\r\n");
        } else if (verb == "QUIT") {
            s->write("221 2.0.0 Ate logo\r\n");
            // Closes after pending bytes are written, so the goodbye still arrives, unlike the
            // abort() used for MAIL.
            s->disconnectFromHost();
        } else {
            s->write("502 5.5.2 Comando desconhecido\r\n");
        }
    }

    static QByteArray between(const QByteArray& argument)
    {
        // In "FROM:<x@y> SIZE=10" the brackets stand at 5 and 9, so 3 bytes from 6 give "x@y". A
        // missing bracket gives an empty result, as "<>" does.
        const qsizetype open = argument.indexOf('<');
        const qsizetype close = argument.indexOf('>', open);
        return open < 0 || close < 0 ? QByteArray() : argument.mid(open + 1, close - open - 1);
    }

    SmtpPeer& peer_;
    SmtpPeer::Options options_;
    QTcpServer* server_ = nullptr;
    QHash<QSslSocket*, Session> sessions_;
};

SmtpPeer::SmtpPeer(const QString& address, const Options& options)
{
    thread_.setObjectName(QStringLiteral("SmtpPeer"));
    thread_.start();
    worker_ = new SmtpPeerWorker(*this, options);
    worker_->moveToThread(&thread_);
    // Blocks until start() has run on the other thread, so port_ is set on return. The method is
    // found by name at run time, so the string must match the Q_INVOKABLE method.
    QMetaObject::invokeMethod(worker_, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port_),
                              Q_ARG(QString, address));
}

SmtpPeer::~SmtpPeer()
{
    // The sockets must be closed on the thread that owns them while its event loop still runs.
    // Only after wait() can the worker be deleted from here.
    QMetaObject::invokeMethod(worker_, "stop", Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

SmtpPeer::Record SmtpPeer::record() const
{
    QMutexLocker lock(&mutex_);
    return record_;
}

} // namespace zop::test

#include "smtppeer.moc"
