#include "cupstestserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cups/cups.h>
#include <memory>

namespace zop::test {

namespace cupsserver {

namespace {

// Runs a CUPS tool against the test scheduler; its output, in English.
QString runTool(const QString& tool, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(tool, QStringList{"-h", address()} + arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        return QStringLiteral("%1 did not finish: %2").arg(tool, process.errorString());
    }
    const QString said = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = said;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2: %3").arg(tool, arguments.join(u' '), said);
    return {};
}

} // namespace

QString address()
{
    return qEnvironmentVariable("ZOP_TEST_CUPS_ADDRESS");
}

QString missing()
{
    if (address().isEmpty())
        return QStringLiteral("ZOP_TEST_CUPS_ADDRESS is not set: declare the test with zop_test(... CUPS)");
    const QString dir = qEnvironmentVariable("ZOP_TEST_CUPS_DIR");
    if (!QFile::exists(QDir(dir).filePath("port")))
        return QStringLiteral("the CUPS test scheduler is not running (%1/port missing); "
                              "run ctest -R 'cups_server|<test>'").arg(dir);
    // lpstat -r exits 0 whether or not the scheduler runs.
    QString said;
    const QString failed = runTool(QStringLiteral("lpstat"), {"-r"}, &said);
    if (!failed.isEmpty())
        return failed;
    return said.trimmed() == u"scheduler is running" ? QString() : QStringLiteral("lpstat -r: %1").arg(said);
}

QString addRawQueue(const QString& name, const QString& deviceUri)
{
    return runTool(QStringLiteral("lpadmin"), {"-p", name, "-v", deviceUri, "-E"});
}

QString removeQueue(const QString& name)
{
    return runTool(QStringLiteral("lpadmin"), {"-x", name});
}

QString setDefault(const QString& name)
{
    return runTool(QStringLiteral("lpadmin"), {"-d", name});
}

QString setQueueDefault(const QString& name, const char* attribute, const QString& value)
{
    const QStringList server = address().split(u':');
    http_t* http = httpConnect2(server.value(0).toUtf8().constData(), server.value(1).toInt(), nullptr, AF_INET,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return QStringLiteral("cannot reach %1").arg(address());
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, attribute, nullptr, value.toUtf8().constData());
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    const QString result = cupsLastError() <= IPP_STATUS_OK_CONFLICTING
        ? QString()
        : QStringLiteral("%1 of %2: %3").arg(QString::fromUtf8(attribute), name, QString::fromUtf8(cupsLastErrorString()));
    httpClose(http);
    return result;
}

QString rejectJobs(const QString& name)
{
    return runTool(QStringLiteral("cupsreject"), {name});
}

void pointAt(const QString& server)
{
    qputenv("CUPS_SERVER", server.toUtf8());
    cupsSetServer(server.toUtf8().constData());
}

QString closedAddress()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0))
        qFatal("no free port");
    return QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
}

} // namespace cupsserver

AppSocketPrinter::AppSocketPrinter() : server_(new QTcpServer(this))
{
    if (!server_->listen(QHostAddress(QHostAddress::LocalHost), 0))
        qFatal("AppSocketPrinter cannot listen: %s", qPrintable(server_->errorString()));
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, received] { received->append(socket->readAll()); });
            // The job ends when the sender closes its side; closing ours
            // then tells its AppSocket backend the printer has it all.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, received] {
                received->append(socket->readAll());
                jobs_.append(*received);
                socket->deleteLater();
            });
        }
    });
}

AppSocketPrinter::~AppSocketPrinter() = default;

quint16 AppSocketPrinter::port() const
{
    return server_->serverPort();
}

QString AppSocketPrinter::deviceUri() const
{
    return QStringLiteral("socket://127.0.0.1:%1").arg(port());
}

bool AppSocketPrinter::waitForJobs(int count, int msec)
{
    return QTest::qWaitFor([&] { return jobs_.size() >= count; }, msec);
}

} // namespace zop::test
