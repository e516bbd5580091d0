#pragma once

#include "common/printers.h"
#include "testprints.h"

namespace zop {

// What the printers screen calls from its buttons: the test prints and the
// printer list, each run off the window's thread (runResponsive: the window
// repaints under a busy cursor, clicks and keys wait). Each returns within
// the printing module's bound, with "não respondeu" in the message when
// CUPS took the connection but never answered.
PrintOutcome printTestPageWaiting(const QString& printer, const QString& document);
PrintOutcome printReceiptTestWaiting(const QString& printer, const std::optional<ReceiptModel>& model);
PrinterList listPrintersWaiting();

} // namespace zop
