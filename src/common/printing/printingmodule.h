#pragma once

// The printing module (CUPS): its functions, listed once.
#include "common/modules/module.h"
#include "cupsconnection.h"
#include "testprints.h"

#define ZOP_PRINTING_FUNCTIONS(X)                                                                        \
    X(QString, cupsServerAddress, (), ())                                                                \
    X(QString, cupsUnavailable, (), ())                                                                  \
    X(PrintOutcome, printTestPage, (const QString& printer, const QString& document), (printer, document)) \
    X(QPageSize, paperForMedia, (const QString& media), (media))                                         \
    X(PrintOutcome, printReceiptTest, (const QString& printer, const std::optional<ReceiptModel>& model),  \
      (printer, model))

namespace zop {

ZOP_MODULE_TABLE_TYPE(PrintingModule, ZOP_PRINTING_FUNCTIONS)

} // namespace zop
