#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zop {

// A receipt-printer model as the model table keeps it.
struct ReceiptModel {
    QString descricao;
    QString guilhotina; // the cut command: decimal byte codes, see cutCommand
};

namespace escpos {

// ESC @: back to the printer's power-on state.
inline const QByteArray initialize("\x1b\x40", 2);
// ESC t 2: code page 850, which toCodePage850 writes.
inline const QByteArray codePage850("\x1b\x74\x02", 3);
// GS V 66 0: feed to the cutter and cut leaving a point uncut, for printers
// without a model of their own.
inline const QByteArray standardCut("\x1d\x56\x42\x00", 4);

// A model's cut command as the model table holds it: decimal byte codes from
// 0 to 255 separated by commas, semicolons or blanks, or each written with a
// leading "#" as in "#27#109" (so "27,109", "27 109" and "#27#109" are the
// same two bytes). Blank gives no bytes: that model has no cutter. Anything
// else throws zop::Error naming the model, rather than sending guessed bytes.
QByteArray cutCommand(const ReceiptModel& model);

// The one-page test receipt: initialize, code page 850, a few lines naming the
// printer, the model and the time, five lines of feed, then the model's cut
// command, or the standard cut when no model is given.
QByteArray testReceipt(const QString& printer, const std::optional<ReceiptModel>& model, const QDateTime& when);

} // namespace escpos
} // namespace zop
