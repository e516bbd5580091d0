#include "printers.h"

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
