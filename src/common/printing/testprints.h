#pragma once

#include "cupsconnection.h"
#include "escpos.h"

#include <QPageSize>
#include <QString>
#include <optional>

namespace zop {

// The "Testar" buttons of the printers screen. Each sends one test to the
// named CUPS queue and tells, in its message, whether CUPS took the job or
// why not (no name, a name that is no installed queue, CUPS not answering,
// the scheduler's own refusal). Nothing is sent when the document cannot be
// made. Waits are bounded (see CupsConnection).

// A DANFE printer: a short text page drawn with Qt's PDF writer (the engine
// under Qt's CUPS printing) on the queue's default paper and handed to CUPS
// as PDF. `document` names what the printer is for, as the screen labels it.
PrintOutcome printTestPage(const QString& printer, const QString& document);

// The paper a media name of the printing system stands for ("iso_a4_210x297mm",
// "na_letter_8.5x11in"); A4 for a name without a size.
QPageSize paperForMedia(const QString& media);

// An 80 mm receipt printer: escpos::testReceipt sent raw, with the model's
// cut command when a model is given.
PrintOutcome printReceiptTest(const QString& printer, const std::optional<ReceiptModel>& model);

} // namespace zop
