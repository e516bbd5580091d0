/*
 * Builds two kinds of test job and submits them to a CUPS queue: a drawn PDF page and a raw
 * receipt. Both go through sendTest, which checks the printer name, opens the connection, calls
 * the given maker for the bytes and then submits them. The PDF maker asks that same connection for
 * the queue's default media, so that the page fits the paper. Name and drawing problems come back
 * as a PrintOutcome with job 0, not as an exception.
 */
#include "common/printing/printingmodule.h"

#include "cupsclient.h"

#include "common/errors.h"
#include "common/printing/printingtexts.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <cups/cups.h>
#include <functional>

namespace zop {

namespace {

const QString jobTitle = QStringLiteral("Teste de impressão - Configuração do sistema");

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The page as PDF on the given paper: what Qt's print support hands CUPS
// for a queue, drawn here so that the job goes through CupsConnection,
// which reports the job or the scheduler's refusal.
QByteArray textPage(const QString& printer, const QString& document, const QPageSize& paper)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(jobTitle);
    writer.setCreator(QStringLiteral("Configuração do sistema"));
    // At 300 dots per inch the painter's units are 1/300 inch: A4 less its two 10 mm side margins
    // is 190 mm, about 2244 units wide. Resolution, paper and margins are set before the painter
    // begins, since the viewport read below depends on them.
    writer.setResolution(300);
    writer.setPageSize(paper);
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    // Declared after the buffer and the writer, so it is destroyed before them, also when the
    // throw below leaves the function.
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Não foi possível desenhar a página de teste !!"));
    QFont heading = painter.font();
    heading.setPointSize(18);
    heading.setBold(true);
    QFont body = painter.font();
    body.setPointSize(12);
    const QStringList lines = {
        QStringLiteral("Configuração do sistema"),
        QString(),
        QStringLiteral("Impressora: %1").arg(printer),
        QStringLiteral("Documento: %1").arg(document),
        QStringLiteral("Data: %1").arg(now()),
        QStringLiteral("Acentuação: áéíóú âêô ãõ ç ÁÉÍÓÚ ÂÊÔ ÃÕ Ç"),
    };
    const QRect area = painter.viewport();
    painter.setFont(heading);
    // Two heading lines are set aside; the body rectangle starts at this height and loses the same
    // amount, so the two texts cannot overlap.
    const int headingHeight = painter.fontMetrics().lineSpacing() * 2;
    painter.drawText(QRect(0, 0, area.width(), headingHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("TESTE DE IMPRESSÃO"));
    painter.setFont(body);
    painter.drawText(QRect(0, headingHeight, area.width(), area.height() - headingHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.join(u'\n'));
    // Ending the painter writes the closing part of the PDF; bytes taken from the buffer before
    // this would be an incomplete document.
    painter.end();
    return pdf.data();
}

// The document is made before the connection is asked to send it, so a
// document that cannot be made is reported even while CUPS is down.
PrintOutcome sendTest(const QString& printer, const char* format,
                      const std::function<QByteArray(CupsConnection&)>& make)
{
    // Both name checks come before the connection, so an empty, blank or unacceptable name costs
    // no contact with CUPS.
    if (printer.trimmed().isEmpty())
        return {false, 0, printerNameMissingText()};
    if (!isQueueName(printer))
        return {false, 0, printerNotInstalledText(printer)};
    CupsConnection cups;
    QByteArray document;
    try {
        document = make(cups);
    } catch (const Error& e) {
        // Only Error becomes an outcome here; an exception of another type passes on to the
        // caller.
        return {false, 0, e.text()};
    }
    return cups.submit(printer, document, format, jobTitle);
}

} // namespace

QPageSize impl::paperForMedia(const QString& media)
{
    // Self-describing media names end in their size: "iso_a4_210x297mm",
    // "na_letter_8.5x11in", "oe_80x200mm".
    static const QRegularExpression size(QStringLiteral("_([0-9]+(?:\\.[0-9]+)?)x([0-9]+(?:\\.[0-9]+)?)(mm|in)$"));
    const QRegularExpressionMatch match = size.match(media);
    if (!match.hasMatch())
        return QPageSize(QPageSize::A4);
    const QSizeF dimensions(match.captured(1).toDouble(), match.captured(2).toDouble());
    // A zero side counts as empty, so "oe_0x200mm" gets A4 just as a name without a size does.
    if (dimensions.isEmpty())
        return QPageSize(QPageSize::A4);
    const auto unit = match.captured(3) == u"mm" ? QPageSize::Millimeter : QPageSize::Inch;
    // The fuzzy match turns a size close to a standard one into that standard: 210 x 297 mm
    // becomes A4, while 80 x 200 mm stays a custom size.
    return QPageSize(dimensions, unit, QString(), QPageSize::FuzzyMatch);
}

PrintOutcome impl::printTestPage(const QString& printer, const QString& document)
{
    // The captures by reference hold because sendTest calls the maker before it returns.
    return sendTest(printer, CUPS_FORMAT_PDF, [&](CupsConnection& cups) {
        return textPage(printer, document, paperForMedia(cups.defaultMedia(printer)));
    });
}

PrintOutcome impl::printReceiptTest(const QString& printer, const std::optional<ReceiptModel>& model)
{
    return sendTest(printer, CUPS_FORMAT_RAW, [&](CupsConnection&) {
        return escpos::testReceipt(printer, model, QDateTime::currentDateTime());
    });
}

} // namespace zop
