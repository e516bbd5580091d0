#pragma once

#include <QString>

namespace zop {

// The alerts of the printer list and the test prints, in one place.
QString cupsUnreachableText(const QString& server);
// CUPS took the connection but did not answer within `seconds`.
QString cupsSilentText(const QString& server, int seconds);
QString printerNotInstalledText(const QString& printer);
QString printerNameMissingText();
QString jobAcceptedText(const QString& printer, int job);
QString jobRefusedText(const QString& printer, const QString& reason);

} // namespace zop
