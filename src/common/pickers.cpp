#include "pickers.h"

#include "pickers/certificatepicker.h"
#include "printers.h"
#include "uiservices.h"
#include "workingfolder.h"

namespace {

// Runs a picker and puts the working folder back, whatever the dialog did to it.
template <class F>
auto restoringWorkingFolder(F pick)
{
    struct Restore {
        ~Restore() { zop::restoreWorkingFolder(); }
    } restore;
    return pick();
}

} // namespace

QString buscaarquivo(const QString& current, const QString& filter)
{
    return restoringWorkingFolder([&] { return zop::ui().chooseFile(current, filter); });
}

QString buscaimagem(const QString& current, const QString& filter)
{
    return restoringWorkingFolder([&] { return zop::ui().chooseFile(current, filter); });
}

QString buscapasta(const QString& current)
{
    return restoringWorkingFolder([&] { return zop::ui().chooseFolder(current); });
}

QString impressoraatual()
{
    return zop::currentPrinter();
}

QString buscaimpressora()
{
    const QString chosen = restoringWorkingFolder([] { return zop::ui().choosePrinter(); });
    if (chosen.isEmpty())
        return {};
    // The name is taken as the printing system reports it for the chosen
    // printer, then the printer that was current becomes current again.
    const QString remembered = zop::currentPrinter();
    zop::setCurrentPrinter(chosen);
    QString name = impressoraatual();
    zop::setCurrentPrinter(remembered);
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

std::optional<QString> buscacertificado(const QString& folder, const QString& current, QWidget* parent)
{
    return restoringWorkingFolder([&] { return zop::pickCertificate(zop::ui(), folder, current, parent); });
}
