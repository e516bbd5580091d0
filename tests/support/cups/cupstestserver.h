#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;

namespace zop::test {

// The throwaway CUPS scheduler that CTest's "cups" fixture starts on
// 127.0.0.1 (scripts/cups-test-server.sh). A test declared with
// zop_test(... CUPS) runs with CUPS_SERVER=127.0.0.1:PORT, so libcups, and
// with it Qt's printer list and the program's test prints, reach only it.
// Queues are the test's own: it adds them pointing at its AppSocketPrinter.
namespace cupsserver {

// "" when the fixture's scheduler answers; otherwise what is missing.
QString missing();
// "127.0.0.1:PORT" as CUPS_SERVER gives it.
QString address();

// lpadmin and friends against the test scheduler; each returns "" or the
// tool's complaint.
QString addRawQueue(const QString& name, const QString& deviceUri); // no driver: bytes pass untouched
QString removeQueue(const QString& name);
QString setDefault(const QString& name);
QString rejectJobs(const QString& name);
// A job default of a queue, as ("media-default", "iso_a4_210x297mm"). Sent
// over IPP: lpadmin -o would also fetch the queue's driver from "localhost".
QString setQueueDefault(const QString& name, const char* attribute, const QString& value);

// Points libcups of this thread (the only one that prints) at another
// scheduler address, such as a closed loopback port; address() goes back.
void pointAt(const QString& address);
// "127.0.0.1:PORT" of a loopback port where nothing listens: CUPS "not running".
QString closedAddress();

} // namespace cupsserver

// A network receipt printer on 127.0.0.1: takes AppSocket connections (raw
// TCP, as printers do on port 9100) and keeps what each one sends.
class AppSocketPrinter : public QObject {
    Q_OBJECT
public:
    AppSocketPrinter();
    ~AppSocketPrinter() override;

    quint16 port() const;
    QString deviceUri() const; // socket://127.0.0.1:PORT

    // Runs the event loop until `count` jobs have been received whole;
    // false when `msec` pass first.
    bool waitForJobs(int count, int msec = 30000);
    QList<QByteArray> jobs() const { return jobs_; }

private:
    QTcpServer* server_;
    QList<QByteArray> jobs_;
};

} // namespace zop::test
