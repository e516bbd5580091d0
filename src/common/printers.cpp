#include "printers.h"

#include "printing/cupsconnection.h"
#include "printing/printingtexts.h"

#include <QMutex>
#include <QPrinterInfo>

namespace zop {

namespace {

QMutex mutex;
PrinterSource source;
QString chosen; // "" while the default printer is current

} // namespace

void setPrinterSource(PrinterSource s)
{
    QMutexLocker lock(&mutex);
    source = std::move(s);
    chosen.clear();
}

QStringList installedPrinters()
{
    std::function<QStringList()> names;
    {
        QMutexLocker lock(&mutex);
        names = source.names;
    }
    return names ? names() : QPrinterInfo::availablePrinterNames();
}

QString defaultPrinter()
{
    std::function<QString()> name;
    {
        QMutexLocker lock(&mutex);
        name = source.defaultName;
    }
    return name ? name() : QPrinterInfo::defaultPrinterName();
}

QString printingUnavailable()
{
    std::function<QString()> unavailable;
    bool ownNames = false;
    {
        QMutexLocker lock(&mutex);
        unavailable = source.unavailable;
        ownNames = bool(source.names);
    }
    if (unavailable)
        return unavailable();
    return ownNames ? QString() : cupsUnavailable();
}

PrinterList listPrinters()
{
    PrinterList list;
    list.unavailable = printingUnavailable();
    if (!list.unavailable.isEmpty())
        return list;
    const QString standard = defaultPrinter();
    for (const QString& name : installedPrinters())
        list.printers.append({name, !standard.isEmpty() && name == standard});
    return list;
}

bool printerInstalled(const QString& name)
{
    return !name.isEmpty() && installedPrinters().contains(name, Qt::CaseInsensitive);
}

QString printerProblem(const QString& name)
{
    if (name.isEmpty())
        return {};
    // The bounded question first: the list itself would wait on a silent CUPS.
    const PrinterList list = listPrinters();
    if (!list.unavailable.isEmpty())
        return list.unavailable;
    for (const PrinterEntry& p : list.printers)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return {};
    return printerNotInstalledText(name);
}

QString currentPrinter()
{
    {
        QMutexLocker lock(&mutex);
        if (!chosen.isEmpty())
            return chosen;
    }
    return defaultPrinter();
}

void setCurrentPrinter(const QString& name)
{
    QMutexLocker lock(&mutex);
    chosen = name;
}

} // namespace zop
