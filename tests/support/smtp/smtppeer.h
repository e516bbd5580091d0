#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

namespace zop::test {

// A small SMTP server on a loopback address, on its own thread so that a
// blocking client on the test's thread can talk to it. It speaks enough
// ESMTP for one message: EHLO, STARTTLS, AUTH PLAIN and LOGIN, MAIL, RCPT,
// DATA, QUIT.
class SmtpPeer {
public:
    enum class Behaviour {
        Accept,            // takes the login and the message
        RefuseLogin,       // answers the login with `refusal`
        CloseMidDialogue,  // drops the connection when MAIL FROM arrives
        Silent,            // accepts the connection and never says a word
        EchoLogin,         // refuses the login, echoing what the client sent and its decoded user and password
    };
    enum class Tls {
        None,
        StartTls, // offers STARTTLS
        Implicit, // TLS from the first byte (SMTPS)
    };
    struct Options {
        Behaviour behaviour = Behaviour::Accept;
        Tls tls = Tls::None;
        QString certificateFile; // PEM, for TLS
        QString keyFile;         // PEM, for TLS
        QByteArray refusal = "535 5.7.8 Usuario ou senha invalidos";
        QByteArray mechanisms = "PLAIN LOGIN"; // offered in the EHLO reply
    };

    // What the client did, as the server saw it.
    struct Record {
        QStringList commands; // verbs in order ("EHLO", "AUTH", ...)
        QString user;
        QString password;
        QByteArray mailFrom;  // inside the angle brackets
        QByteArray rcptTo;
        QByteArray message;   // as received after DATA, dot-stuffing undone
        bool encrypted = false; // the message travelled under TLS
    };

    SmtpPeer(const QString& address, const Options& options);
    ~SmtpPeer();

    bool listening() const { return port_ != 0; }
    quint16 port() const { return port_; }
    Record record() const;

private:
    friend class SmtpPeerWorker;
    QThread thread_;
    class SmtpPeerWorker* worker_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    Record record_;
};

} // namespace zop::test
