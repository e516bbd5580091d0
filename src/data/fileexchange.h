#pragma once

#include "common/network/http.h"
#include "common/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Text files of the suite kept beside the system database: read and written
// directly in the data folder when the system database is a folder, and
// through the suite's file service when it is on a server. The route follows
// the mode of the last conectabd().

// path.dados, or "c:\zop\tr71-k\dados" when it is empty.
QString pastadados();
// The "documentos" subfolder of pastadados() as each route names it.
QString pastadocumentos();
// The file's whole text; "" when it cannot be had (zop::readSharedText tells
// a failure apart from an empty file).
QString lerarquivotexto(const QString& folder, const QString& fileName);
// Whether the file was written. A text the file service cannot take whole
// is not sent: the operator is told and the result is false. Locally a
// failed write throws zop::Error (gravatexto).
bool gravararquivotexto(const QString& text, const QString& folder, const QString& fileName);
// One request document to the file service; its reply document, or the
// service's failure reply "<zop><resp><status>FALHA</status></resp></zop>".
QString enviaservidor(const QString& request);

namespace zop {

// A term text is small: a longer file or service reply is a failure.
inline constexpr qint64 maxSharedTextBytes = 4 * 1024 * 1024;

// What a remote write does with the characters of the text that the route
// cannot carry (see fileservice::lostInText).
enum class Untravelled {
    Refuse,  // the text is not sent
    Replace, // sent with each replaced (fileservice::withLostReplaced)
};

namespace fileservice {
// One exchange with the file service, as far as it can be made where the
// data module lives: the server's name and the request, with the bounds.
struct PreparedExchange {
    QString hostName; // path.hostserver
    HttpRequest post; // everything but the address
};
} // namespace fileservice

// One read of a shared text file, prepared where the data module lives (the
// route and the server's name come from `path`) and run on any thread, so
// that reads can wait on the file service side by side, off the window's
// thread.
class SharedTextRead {
public:
    SharedTextRead(const QString& folder, const QString& fileName);

    bool remote() const { return remote_; }
    QString fileName() const { return fileName_; }
    QString hostName() const;
    // Blocks the calling thread until the read ends, as readSharedText says;
    // a remote read waits at most totalBoundMs in all (0: the exchange's own
    // bounds) and stops within a tenth of a second once *cancel is set.
    TextRead run(int totalBoundMs = 0, const std::atomic<bool>* cancel = nullptr) const;

private:
    bool remote_;
    QString fileName_;
    QString localFile_;
    QString refusal_; // a name that cannot travel
    fileservice::PreparedExchange exchange_;
};

// Reads a shared text file on the current route. ok with the text (possibly
// empty: a local file or folder that does not exist reads as empty) or not
// ok with the reason: the service did not answer in time, could not be
// reached, answered an HTTP error, a reply too large, a reply whose status
// is not "OK" or without the text, a name that cannot travel, a local file
// that cannot be read or is larger than maxSharedTextBytes. Never throws,
// never alerts.
TextRead readSharedText(const QString& folder, const QString& fileName);

// Writes a shared text file on the current route and says truthfully
// whether it was written. Remote: refused before sending as writeRefusal()
// says; otherwise ok only when the service answered status "OK" (a slow or
// absent service, an HTTP error or another status is a failure with its
// reason). Local: the code page check, then zop::writeFileSafely(). Never
// throws, never alerts.
Outcome writeSharedText(const QString& text, const QString& folder, const QString& fileName,
                        Untravelled untravelled = Untravelled::Refuse);

// The alert for a text the local file's code page (Windows-1252) cannot hold
// whole, listing those characters; "" when it can. For every local copy.
QString codePageRefusal(const QString& text, const QString& fileName);

} // namespace zop

namespace zop::fileservice {

inline constexpr int port = 12003;
inline const QString failureReply = QStringLiteral("<zop><resp><status>FALHA</status></resp></zop>");

QString readRequest(const QString& folder, const QString& fileName);
QString writeRequest(const QString& text, const QString& folder, const QString& fileName);

// The document as it travels: after the first "=" percent-encoded (UTF-8),
// trimmed, and 7-bit (anything above 127 left becomes "?").
QByteArray formBody(const QString& document);
// The characters of a document that formBody() would turn into "?", each
// once, in the order they first appear.
QStringList lostCharacters(const QString& document);

// A character of a term text that the route cannot carry, and what a write
// with Untravelled::Replace sends in its place: its letter without the
// accent (or its plain ASCII form: "º" o, "…" ..., typographic quotes and
// dashes " ' -) when there is one, else "?" as the route itself would.
struct LostCharacter {
    QString character;
    QString replacement;
};
// Those characters of the text of a write request, each once, in order.
// The names are not counted: a name that cannot travel is refused.
QList<LostCharacter> lostInText(const QString& text, const QString& folder, const QString& fileName);
// The text with each of its lost characters replaced.
QString withLostReplaced(const QString& text, const QString& folder, const QString& fileName);
// The first closing tag of the request documents ("</texto>", "</req>",
// "</zop>", in any case) that the text holds, in small letters; "" when
// none. Such a text would arrive cut and is never sent.
QString closingTagIn(const QString& text);
// The question to ask before sending the text with its lost characters
// replaced (a yes/no alert); "" when nothing would be lost.
QString replaceQuestion(const QString& text, const QString& folder, const QString& fileName);

// Why writeSharedText (and gravararquivotexto) would refuse this text on the
// current route (the alert it would show); "" when it would write it.
// Remote: a name that cannot travel, a closing tag in the text as sent, or,
// with Untravelled::Refuse, any lost character. Local: a character outside
// the code page. Lets a screen check before its first write.
QString writeRefusal(const QString& text, const QString& folder, const QString& fileName,
                     Untravelled untravelled = Untravelled::Refuse);

// One exchange with the file service of path.hostserver: ok with the reply
// document, or not ok with the reason. Bounded by the connect and silence
// time-outs (5 s each), the whole exchange (10 s) and maxSharedTextBytes;
// the window keeps repainting meanwhile (zop::runResponsive).
TextRead exchange(const QString& document);
// exchange() in two halves: the first reads `path` (the data module's
// thread), the second waits on the network and runs on any thread.
PreparedExchange prepareExchange(const QString& document);
TextRead runExchange(PreparedExchange prepared, int totalBoundMs = 0, const std::atomic<bool>* cancel = nullptr);
// The longest single wait of an exchange (the connect or the silence
// time-out, 5 s): reads made side by side are bounded by it together.
int oneBoundMs();
// Why a read given up at that bound failed, as the operator reads it.
QString givenUpReason(const QString& hostName, int boundMs);
// Replaces those bounds (tests); (5000, 5000, 10000) restores them.
void setExchangeBounds(int connectMs, int readMs, int totalMs);

// A reply body decoded by the charset of its Content-Type (ISO-8859-1 without one).
QString decodeReply(const QByteArray& body, const QByteArray& contentType);
// The texto of a reply; a text that itself holds "</texto>" comes back whole.
QString replyText(const QString& reply);

} // namespace zop::fileservice
