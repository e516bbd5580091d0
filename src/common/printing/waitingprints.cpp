#include "waitingprints.h"

#include "common/responsive.h"

namespace zop {

PrintOutcome printTestPageWaiting(const QString& printer, const QString& document)
{
    return runResponsive([&] { return printTestPage(printer, document); });
}

PrintOutcome printReceiptTestWaiting(const QString& printer, const std::optional<ReceiptModel>& model)
{
    return runResponsive([&] { return printReceiptTest(printer, model); });
}

PrinterList listPrintersWaiting()
{
    return runResponsive([] { return listPrinters(); });
}

} // namespace zop
