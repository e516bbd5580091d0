#pragma once

// What an https exchange adds to libcurl's own TLS set-up: the client's
// certificate from memory, roots from a folder besides the system's store,
// an exact protocol version, and a record of why a handshake failed, so
// the failure can be told in the operator's words.
#include "common/network/http.h"

#include <curl/curl.h>

namespace zop::impl {

struct TlsWatch {
    const TlsOptions* options = nullptr;
    QString loadError;        // the client certificate or key could not be used
    QString verifyError;      // OpenSSL's reason the server's chain failed
    QString missingAuthority; // the authority that no trusted root stands for
    int peerAlert = -1;       // the fatal TLS alert the server sent, if any
};

// Applies `options` to the handle; `watch` must outlive the transfer.
void setUpTls(CURL* handle, const TlsOptions& options, TlsWatch& watch);

// The TLS-specific failure behind `result`, with its sentence in `error`;
// HttpFailure::None when the failure is no TLS matter.
HttpFailure tlsFailure(CURLcode result, const TlsWatch& watch, const QString& libraryText, QString& error);

} // namespace zop::impl
