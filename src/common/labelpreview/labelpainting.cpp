#include "common/labelpreview/labelpainting.h"

#include <QPainter>

namespace zop::labelpreview {

namespace {

// Fonts are laid out at this size and scaled into place.
constexpr int referencePixels = 64;

QFont referenceFont(const QString& family, QFont::StyleHint hint)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(referencePixels);
    return font;
}

// Stretches `text` to fill `area`, as the printer's cells fill it.
void drawStretched(QPainter& painter, const QRectF& area, const QString& text, const PreviewFonts& fonts)
{
    const double advance = fonts.textMetrics.horizontalAdvance(text);
    if (advance <= 0 || area.isEmpty())
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(area.width() / advance, area.height() / fonts.textMetrics.height());
    painter.setFont(fonts.textFont);
    painter.drawText(QPointF(0, fonts.textMetrics.ascent()), text);
    painter.restore();
}

void paintText(QPainter& painter, const PlacedElement& placed, const QColor& ink, const PreviewFonts& fonts)
{
    const QRectF area(QPointF(), placed.content);
    if (placed.reverse)
        painter.fillRect(area, ink);
    painter.setPen(placed.reverse ? paperColour : ink);
    drawStretched(painter, area, placed.text, fonts);
}

void paintSymbolText(QPainter& painter, const SymbolText& text, const PreviewFonts& fonts)
{
    const double advance = fonts.symbolMetrics.horizontalAdvance(text.text);
    double x = 0;
    if (text.alignment & Qt::AlignRight)
        x = -advance;
    else if (text.alignment & Qt::AlignHCenter)
        x = -advance / 2;
    painter.save();
    painter.translate(text.position);
    painter.scale(text.fontSize / referencePixels, text.fontSize / referencePixels);
    painter.drawText(QPointF(x, 0), text.text);
    painter.restore();
}

// A frame with its diagonals where Zint could not make the symbol.
void paintFailedSymbol(QPainter& painter, const QSizeF& size, const QColor& ink)
{
    const QRectF area(QPointF(), size);
    painter.setPen(QPen(ink, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topRight());
}

void paintSymbol(QPainter& painter, const PlacedElement& placed, const QColor& ink, const PreviewFonts& fonts)
{
    const VectorSymbol& symbol = placed.symbol;
    if (!symbol.valid) {
        paintFailedSymbol(painter, placed.content, ink);
        return;
    }
    painter.scale(placed.module, placed.module);
    for (const QRectF& bar : symbol.bars)
        painter.fillRect(bar, ink);
    for (const QRectF& space : symbol.spaces)
        painter.fillRect(space, paperColour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (const QPolygonF& hexagon : symbol.hexagons)
        painter.drawPolygon(hexagon);
    for (const SymbolCircle& circle : symbol.circles) {
        const QColor colour = circle.background ? paperColour : ink;
        painter.setPen(circle.ringWidth > 0 ? QPen(colour, circle.ringWidth) : QPen(Qt::NoPen));
        painter.setBrush(circle.ringWidth > 0 ? QBrush(Qt::NoBrush) : QBrush(colour));
        painter.drawEllipse(circle.bounds);
    }
    painter.setPen(ink);
    painter.setFont(fonts.symbolFont);
    for (const SymbolText& text : symbol.texts)
        paintSymbolText(painter, text, fonts);
}

void paintBox(QPainter& painter, const PlacedElement& placed, const QColor& ink)
{
    const double w = placed.content.width();
    const double h = placed.content.height();
    const double across = placed.horizontalEdges;
    const double down = placed.verticalEdges;
    painter.fillRect(QRectF(0, 0, w, across), ink);
    painter.fillRect(QRectF(0, h - across, w, across), ink);
    painter.fillRect(QRectF(0, 0, down, h), ink);
    painter.fillRect(QRectF(w - down, 0, down, h), ink);
}

} // namespace

PreviewFonts::PreviewFonts()
    : textFont(referenceFont(QStringLiteral("DejaVu Sans Mono"), QFont::Monospace))
    , textMetrics(textFont)
    , symbolFont(referenceFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif))
    , symbolMetrics(symbolFont)
{
}

void paintElement(QPainter& painter, const PlacedElement& placed, const QColor& ink, const PreviewFonts& fonts)
{
    painter.save();
    painter.setTransform(placed.contentTransform(), true);
    switch (placed.kind) {
    case ItemKind::Text: paintText(painter, placed, ink, fonts); break;
    case ItemKind::Barcode:
    case ItemKind::QrCode: paintSymbol(painter, placed, ink, fonts); break;
    case ItemKind::Box: paintBox(painter, placed, ink); break;
    case ItemKind::Line: painter.fillRect(QRectF(QPointF(), placed.content), ink); break;
    }
    painter.restore();
}

} // namespace zop::labelpreview
