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
    // "" when the printing system answers, otherwise why it cannot be asked.
    std::function<QString()> unavailable = {};
};
// Empty members take the system's, except that a source with its own names
// and no `unavailable` counts as answering. Installing a source also forgets
// the application's current printer.
void setPrinterSource(PrinterSource source);

QStringList installedPrinters();
QString defaultPrinter();
// "" when the printing system answers; otherwise the alert that says why
// no printer can be listed (for CUPS: the scheduler does not answer).
QString printingUnavailable();

struct PrinterEntry {
    QString name;
    bool isDefault = false;
};
struct PrinterList {
    QList<PrinterEntry> printers; // empty whenever `unavailable` is not
    QString unavailable;          // as printingUnavailable()
};
// The printers in the order the system lists them, the default one marked.
PrinterList listPrinters();

// Whether a printer of that name is installed here (names compared without
// regard to case, as the printing system does).
bool printerInstalled(const QString& name);
// The hint for a printer box: "" for an empty name or an installed printer,
// otherwise why that printer cannot be used here (not installed, or the
// printing system not answering).
QString printerProblem(const QString& name);

// The application's current printer: the default one until the program
// makes another current. "" clears the choice back to the default.
QString currentPrinter();
void setCurrentPrinter(const QString& name);

} // namespace zop
