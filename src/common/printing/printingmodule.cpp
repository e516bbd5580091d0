// What the program calls; the work is done in the printing module.
#include "printingmodule.h"

#include "common/modules/module.h"

namespace zop {

namespace {

const PrintingModule& module()
{
    return modules::load<PrintingModule>("printing");
}

} // namespace

QString cupsServerAddress()
{
    return module().cupsServerAddress();
}

QString cupsUnavailable()
{
    return module().cupsUnavailable();
}

PrintOutcome printTestPage(const QString& printer, const QString& document)
{
    return module().printTestPage(printer, document);
}

QPageSize paperForMedia(const QString& media)
{
    return module().paperForMedia(media);
}

PrintOutcome printReceiptTest(const QString& printer, const std::optional<ReceiptModel>& model)
{
    return module().printReceiptTest(printer, model);
}

} // namespace zop
