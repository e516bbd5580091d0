#pragma once

#include <QImage>
#include <QString>
#include <functional>

// This computer's first IPv4 address (dotted). Tests replace its source.
QString iplocal();
// First IPv4 of a host name; a dotted address resolves to itself; an empty
// name gives iplocal(); a name that cannot be resolved gives "".
QString iphost(const QString& hostName);
// Reverse lookup of a dotted IPv4 address; "" when there is none or it takes
// longer than the time-out.
QString nomehost(const QString& address, int timeoutMs = 2000);
// TCP connect with a time-out; nothing is sent.
bool testaporta(const QString& host, int port, int timeoutMs);
// HTTP GET into a file; true when a non-empty body was written. The old file
// is deleted first, for any address; on failure no file is left. The window
// keeps repainting meanwhile (zop::runResponsive).
bool baixaarquivo(const QString& url, const QString& fileName);
// Camera snapshot through "imagem.tmp" in the working folder; null image on failure.
QImage imagemcamera(const QString& url);

namespace zop {
// Replaces where iplocal() takes its address from (tests give "127.0.0.1");
// an empty function restores the real source.
void setLocalAddressSource(std::function<QString()> source);
}

class QHostAddress;

namespace zop {
// iplocal()'s rule over what the system reports: the host name's first IPv4
// unless it is a loopback one (as on Debian), then the first IPv4 of the
// interfaces that are up and not loopback, then the host name's loopback
// address; "" when there is no IPv4 at all.
QString pickLocalAddress(const QList<QHostAddress>& ofHostName,
                         const QList<QHostAddress>& ofInterfaces);
// Replaces the reverse lookup behind nomehost() (tests); an empty function
// restores the system resolver. The lookup runs in its own thread.
void setReverseLookup(std::function<QString(const QString& address)> lookup);
// Bounds of baixaarquivo(): connect, longest silence, whole download (ms).
// Defaults 5000, 5000, 10000, so a camera that never answers cannot freeze
// the program.
void setDownloadTimeouts(int connectMs, int readMs, int totalMs);
// A longer download is a failure: a snapshot is far smaller.
inline constexpr qint64 maxDownloadBytes = 8 * 1024 * 1024;
}
