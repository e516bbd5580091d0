#pragma once

// The printing module (CUPS): its table of functions.
#include "cupsconnection.h"
#include "testprints.h"

namespace zop {

struct PrintingModule {
    QString (*cupsServerAddress)();
    QString (*cupsUnavailable)();
    PrintOutcome (*printTestPage)(const QString& printer, const QString& document);
    QPageSize (*paperForMedia)(const QString& media);
    PrintOutcome (*printReceiptTest)(const QString& printer, const std::optional<ReceiptModel>& model);
};

} // namespace zop
