/*
 * Adapts single checks and pickers to the shapes the settings tables call: hints take the texts of
 * their boxes by position, and pickers return a value only when the box should change. A position
 * the list lacks reads as empty text.
 */
#include "nfesettings.h"

#include "common/pickers.h"
#include "common/printers.h"
#include "common/responsive.h"
#include "nfecodes.h"

namespace zop::screens::fiscal {

QString printerHint(const QStringList& texts)
{
    // Asked off the window's thread: a silent CUPS must not freeze the screen.
    const QString name = texts.value(0);
    return runResponsive([&] { return printerProblem(name); });
}

QString ncmHint(const QStringList& texts)
{
    return ncmProblem(texts.value(0));
}

QString cscHint(const QStringList& texts)
{
    const QString csc = texts.value(0);
    const QString problem = cscProblem(csc);
    // The identifier is judged only once the CSC itself passes.
    return problem.isEmpty() ? cscIdProblem(texts.value(1), csc) : problem;
}

std::optional<QString> pickImage(const QString& current)
{
    return buscaimagem(current, imageFilter);
}

std::optional<QString> pickPrinter(const QString&)
{
    const QString printer = buscaimpressora();
    if (printer.isEmpty())
        return std::nullopt;
    return printer;
}

} // namespace zop::screens::fiscal
