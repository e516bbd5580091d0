#include "common/labelpreview/labelpreview.h"

#include "common/labelpreview/labelpainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zop::labelpreview {

namespace {

// Pixels between an element and its highlight frame, and the frame's width.
constexpr double highlightGap = 3;
constexpr double highlightWidth = 2;

QRectF scaled(const QRectF& rect, double factor)
{
    return QRectF(rect.topLeft() * factor, rect.size() * factor);
}

} // namespace

LabelPreview::LabelPreview(const LabelLayout& layout, const QList<LabelElement>& elements)
    : layout_(layout)
{
    for (int i = 0; i < elements.size(); ++i)
        if (auto placed = placeElement(layout, elements[i], i))
            placed_ << std::move(*placed);
}

double LabelPreview::pixelsPerUnit(double pixelsPerMm) const
{
    return pixelsPerMm * millimetresPerUnit(layout_);
}

QList<DrawnItem> LabelPreview::items(double pixelsPerMm) const
{
    const double factor = pixelsPerUnit(pixelsPerMm);
    QList<DrawnItem> items;
    items.reserve(placed_.size());
    for (const PlacedElement& placed : placed_) {
        const QRectF box = placed.box();
        items << DrawnItem{placed.element, placed.kind,   box, scaled(box, factor), placed.rotation,
                           placed.outside, placed.element == highlighted_};
    }
    return items;
}

QRectF LabelPreview::labelRect() const
{
    return QRectF(0, 0, std::max(0, layout_.ETQ_Largura), std::max(0, layout_.ETQ_Altura));
}

QRectF LabelPreview::bounds() const
{
    QRectF all = labelRect();
    for (const PlacedElement& placed : placed_)
        all = all.united(placed.box());
    return all;
}

void LabelPreview::paint(QPainter& painter, double pixelsPerMm) const
{
    const PreviewFonts fonts;
    const double factor = pixelsPerUnit(pixelsPerMm);
    painter.save();
    painter.scale(factor, factor);
    painter.fillRect(labelRect(), paperColour);
    for (const PlacedElement& placed : placed_)
        paintElement(painter, placed, placed.outside ? warningColour : inkColour, fonts);
    painter.restore();

    for (const PlacedElement& placed : placed_) {
        if (placed.element != highlighted_)
            continue;
        painter.save();
        QPen pen(highlightColour, highlightWidth);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double gap = highlightGap;
        painter.drawRect(scaled(placed.box(), factor).adjusted(-gap, -gap, gap, gap));
        painter.restore();
    }
}

QImage LabelPreview::render(double pixelsPerMm) const
{
    const QSizeF size = labelRect().size() * pixelsPerUnit(pixelsPerMm);
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                 QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(paperColour);
    QPainter painter(&image);
    paint(painter, pixelsPerMm);
    return image;
}

int LabelPreview::elementAt(const QPointF& pixel, double pixelsPerMm) const
{
    const QPointF point = pixel / pixelsPerUnit(pixelsPerMm);
    for (auto it = placed_.crbegin(); it != placed_.crend(); ++it)
        if (it->box().contains(point))
            return it->element;
    return -1;
}

} // namespace zop::labelpreview
