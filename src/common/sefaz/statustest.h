#pragma once

// "Testar comunicação com a SEFAZ": the service-status query sent with the
// issuer's certificate and the transmission settings as they are on the
// screens, and its outcome as a sentence and a detail line.
#include "authorizers.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>

namespace zop::sefaz {

struct CertificateChoice {
    bool byFile = false;    // the PFX file, else the NSS database by serial number
    QString databaseFolder; // NSS database
    QString serial;
    QString file;           // PFX file
    QString password;       // never put into any text
};

struct StatusTestSettings {
    Model model = Model::NFe;
    QString uf;
    Environment environment = Environment::Homologation;
    CertificateChoice certificate;
    int tlsPosition = 0;          // position in the list of `confnf.xml`'s "Protocolo TLS"
    int timeoutMs = 10000;        // `confnf.xml`'s TimeOut: the whole exchange
    QString overrideAddress;      // the settings file's address for this state, if any
    QString extraRootsFolder;     // roots trusted besides the system's store
};

struct StatusTestResult {
    bool inOperation = false; // cStat 107
    QString cStat;            // "" when no answer came
    QString sentence;
    QString detail;
};

// One test each minute per state and environment, as the manual asks
// (rejection 656, "Consumo Indevido"). Safe to use from any thread. With a
// file, the times are kept there too, so separate runs of a command keep
// to the same pace.
class StatusTestPacer {
public:
    explicit StatusTestPacer(const QString& file = {});
    // "" and the test is counted; else the sentence that refuses it.
    QString admit(const QString& uf, Environment environment, const QDateTime& now);

private:
    QMutex mutex_;
    QString file_;
    QHash<QString, QDateTime> last_;
};

// The program's pacer.
StatusTestPacer& statusTestPacer();

// Names of the positions of "Protocolo TLS", as the transmission screen lists them.
QString tlsPositionName(int position);

// Runs the test, blocking for at most the time-out once the certificate is
// read; `cancel` set from another thread ends it early.
StatusTestResult testStatusService(const StatusTestSettings& settings, StatusTestPacer& pacer, const QDateTime& now,
                                   const std::atomic<bool>* cancel = nullptr);

} // namespace zop::sefaz
