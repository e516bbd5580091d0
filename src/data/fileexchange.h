#pragma once

#include <QByteArray>
#include <QString>

// Text files of the suite kept beside the system database: read and written
// directly in the data folder when the system database is a folder, and
// through the suite's file service when it is on a server. The route follows
// the mode of the last conectabd().

// path.dados, or "c:\zop\tr71-k\dados" when it is empty.
QString pastadados();
// The "documentos" subfolder of pastadados() as each route names it.
QString pastadocumentos();
// The file's whole text; "" when it cannot be had.
QString lerarquivotexto(const QString& folder, const QString& fileName);
// Whether the file was written. A text the file service cannot take whole
// is not sent: the operator is told and the result is false.
bool gravararquivotexto(const QString& text, const QString& folder, const QString& fileName);
// One request document to the file service; its reply document.
QString enviaservidor(const QString& request);

namespace zop::fileservice {

inline constexpr int port = 12003;
inline const QString failureReply = QStringLiteral("<zop><resp><status>FALHA</status></resp></zop>");

QString readRequest(const QString& folder, const QString& fileName);
QString writeRequest(const QString& text, const QString& folder, const QString& fileName);

// The document as it travels: after the first "=" percent-encoded (UTF-8),
// trimmed, and 7-bit (anything above 127 left becomes "?").
QByteArray formBody(const QString& document);
// The first character that formBody() would turn into "?"; null when none.
QChar lostCharacter(const QString& document);

// Why gravararquivotexto would refuse this text on the current route (the
// alert it would show); "" when it would be sent. Lets a screen check before
// its first write.
QString writeRefusal(const QString& text, const QString& folder, const QString& fileName);

// A reply body decoded by the charset of its Content-Type (ISO-8859-1 without one).
QString decodeReply(const QByteArray& body, const QByteArray& contentType);
// The texto of a reply; a text that itself holds "</texto>" comes back whole.
QString replyText(const QString& reply);

} // namespace zop::fileservice
