#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zop {

// Where the printer list comes from. By default the printing system (Qt
// print support, so CUPS on Linux); tests install a fixed list.
struct PrinterSource {
    std::function<QStringList()> names;  // in the order the system lists them
    std::function<QString()> defaultName; // "" when there is none
};
// Empty members take the system's; installing a source also forgets the
// application's current printer.
void setPrinterSource(PrinterSource source);

QStringList installedPrinters();
QString defaultPrinter();

// The application's current printer: the default one until the program
// makes another current. "" clears the choice back to the default.
QString currentPrinter();
void setCurrentPrinter(const QString& name);

} // namespace zop
