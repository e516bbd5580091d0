#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zop {

// One HTTP exchange through libcurl, with exact control of what goes on the wire.
struct HttpRequest {
    QString url;                        // only http:// and https:// are accepted
    QByteArray method = "GET";          // "GET" or "POST"
    QByteArray body;                    // POST body, sent as is
    QList<QPair<QByteArray, QByteArray>> headers; // name, value; sent in this order
    QByteArray userAgent;
    bool http10 = false;                // HTTP/1.0 instead of 1.1
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 5000;           // longest silence while waiting for data
    int totalTimeoutMs = 0;             // 0: no bound on the whole exchange
    int maxRedirects = 0;               // 0: redirects are not followed
};

struct HttpResponse {
    bool ok = false;                    // transfer done and status 2xx
    long status = 0;
    QByteArray body;
    QByteArray contentType;             // header value, e.g. "text/xml; charset=utf-8"
    QString error;                      // why it failed, for messages
};

HttpResponse httpExchange(const HttpRequest& request);

} // namespace zop
