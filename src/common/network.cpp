#include "network.h"

#include "network/http.h"
#include "regularfile.h"
#include "responsive.h"
#include "safewrite.h"
#include "workingfolder.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QMutex sourcesMutex;
std::function<QString()> localAddressSource;
std::function<QString(const QString&)> reverseLookup;
int downloadConnectMs = 5000;
int downloadReadMs = 5000;
int downloadTotalMs = 10000;

QString firstIpv4(const QList<QHostAddress>& addresses, bool loopback)
{
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && a.isLoopback() == loopback)
            return a.toString();
    return {};
}

QString systemLocalAddress()
{
    const QList<QHostAddress> named = QHostInfo::fromName(QHostInfo::localHostName()).addresses();
    QList<QHostAddress> ofInterfaces;
    const auto up = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if ((i.flags() & up) != up || i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            ofInterfaces << e.ip();
    }
    return zop::pickLocalAddress(named, ofInterfaces);
}

QString systemReverseLookup(const QString& address)
{
    // For an address QHostInfo asks the reverse name; without one it gives
    // the address back.
    const QHostInfo info = QHostInfo::fromName(address);
    if (info.error() != QHostInfo::NoError || info.hostName() == address)
        return {};
    return info.hostName();
}

} // namespace

namespace zop {

QString pickLocalAddress(const QList<QHostAddress>& ofHostName, const QList<QHostAddress>& ofInterfaces)
{
    QString a = firstIpv4(ofHostName, false);
    if (a.isEmpty())
        a = firstIpv4(ofInterfaces, false);
    if (a.isEmpty())
        a = firstIpv4(ofHostName, true);
    return a;
}

void setLocalAddressSource(std::function<QString()> source)
{
    QMutexLocker lock(&sourcesMutex);
    localAddressSource = std::move(source);
}

void setReverseLookup(std::function<QString(const QString&)> lookup)
{
    QMutexLocker lock(&sourcesMutex);
    reverseLookup = std::move(lookup);
}

void setDownloadTimeouts(int connectMs, int readMs, int totalMs)
{
    QMutexLocker lock(&sourcesMutex);
    downloadConnectMs = connectMs;
    downloadReadMs = readMs;
    downloadTotalMs = totalMs;
}

} // namespace zop

QString iplocal()
{
    std::function<QString()> source;
    {
        QMutexLocker lock(&sourcesMutex);
        source = localAddressSource;
    }
    return source ? source() : systemLocalAddress();
}

QString iphost(const QString& hostName)
{
    if (hostName.isEmpty())
        return iplocal();
    QHostAddress literal;
    if (literal.setAddress(hostName))
        return literal.protocol() == QAbstractSocket::IPv4Protocol ? literal.toString() : QString();
    const QHostInfo info = QHostInfo::fromName(hostName);
    if (info.error() != QHostInfo::NoError)
        return {};
    return firstIpv4(info.addresses(), false).isEmpty() ? firstIpv4(info.addresses(), true)
                                                        : firstIpv4(info.addresses(), false);
}

QString nomehost(const QString& address, int timeoutMs)
{
    QHostAddress a;
    if (!a.setAddress(address) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    std::function<QString(const QString&)> lookup;
    {
        QMutexLocker lock(&sourcesMutex);
        lookup = reverseLookup ? reverseLookup : systemReverseLookup;
    }
    // The resolver cannot be interrupted, so it runs on its own thread and
    // an answer that comes after the time-out is dropped.
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        QString name;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, lookup, address] {
        QString name = lookup(address);
        std::lock_guard lock(shared->mutex);
        shared->name = std::move(name);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                               [&] { return shared->finished; }))
        return {};
    return shared->name;
}

bool testaporta(const QString& host, int port, int timeoutMs)
{
    if (port <= 0 || port > 65535 || host.isEmpty())
        return false;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(host, quint16(port));
    const bool connected = socket.waitForConnected(timeoutMs > 0 ? timeoutMs : -1);
    socket.abort();
    return connected;
}

bool baixaarquivo(const QString& url, const QString& fileName)
{
    // The old file goes first, whatever the address: a failure never leaves
    // an earlier picture that could pass for the new one.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        return false;
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }

    zop::HttpRequest request;
    request.url = url;
    request.userAgent = "Mozilla/4.0, Indy Library (Windows; en-US)";
    request.maxRedirects = 0;
    request.maxBodyBytes = zop::maxDownloadBytes;
    {
        QMutexLocker lock(&sourcesMutex);
        request.connectTimeoutMs = downloadConnectMs;
        request.readTimeoutMs = downloadReadMs;
        request.totalTimeoutMs = downloadTotalMs;
    }
    const zop::HttpResponse response = zop::runResponsive([&] { return zop::httpExchange(request); });
    const bool written = response.ok && !response.body.isEmpty()
        && zop::writeFileSafely(fileName, response.body).ok;
    if (!written)
        QFile::remove(fileName);
    return written;
}

QImage imagemcamera(const QString& url)
{
    QImage picture;
    if (url.isEmpty())
        return picture;
    const QString file = QDir(zop::workingFolder()).filePath(QStringLiteral("imagem.tmp"));
    // Read back only as the regular file just written, never as something put in its place.
    if (const zop::FileBytes saved = baixaarquivo(url, file) ? zop::readRegularFile(file, zop::maxDownloadBytes)
                                                             : zop::FileBytes{};
        saved.read())
        picture.loadFromData(saved.bytes, "JPEG"); // a body that is not a JPEG leaves the picture empty
    return picture;
}
