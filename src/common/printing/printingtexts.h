#pragma once

#include <QString>

namespace zop {

// The alerts of the printer list and the test prints, in one place.
QString cupsUnreachableText(const QString& server);
QString printerNotInstalledText(const QString& printer);
QString printerNameMissingText();
QString jobAcceptedText(const QString& printer, int job);
QString jobRefusedText(const QString& printer, const QString& reason);

} // namespace zop
