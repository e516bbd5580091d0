#pragma once

#include "common/labelpreview/labelmodel.h"
#include "common/labelpreview/labelplacement.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

namespace zop::labelpreview {

// One drawn element, for tests and hit checks.
struct DrawnItem {
    int element = -1; // index in the element list given
    ItemKind kind = ItemKind::Text;
    QRectF labelRect; // in the layout's unit, from the label's top-left corner
    QRectF pixelRect; // the same at the scale asked for
    int rotation = 0; // degrees, clockwise
    bool outside = false; // not wholly on the label: drawn in the warning colour
    bool highlighted = false;
};

// The preview of one layout: its elements are placed (and their symbols made)
// once, then drawn at any scale.
class LabelPreview {
public:
    LabelPreview() = default;
    LabelPreview(const LabelLayout& layout, const QList<LabelElement>& elements);

    const LabelLayout& layout() const { return layout_; }

    // Index of the element drawn with a highlight frame; -1 for none.
    void setHighlighted(int element) { highlighted_ = element; }
    int highlighted() const { return highlighted_; }

    // Elements of an unknown `operacao` draw nothing and have no item.
    QList<DrawnItem> items(double pixelsPerMm) const;

    // In the layout's unit: the label, and the label with everything drawn off it.
    QRectF labelRect() const;
    QRectF bounds() const;

    // Draws with the label's top-left corner at the painter's origin; elements
    // off the label are drawn too.
    void paint(QPainter& painter, double pixelsPerMm) const;
    // The label alone, as an image.
    QImage render(double pixelsPerMm) const;

    // The topmost element drawn at a point given in pixels from the label's
    // corner, or -1.
    int elementAt(const QPointF& pixel, double pixelsPerMm) const;

private:
    double pixelsPerUnit(double pixelsPerMm) const;

    LabelLayout layout_;
    QList<PlacedElement> placed_;
    int highlighted_ = -1;
};

} // namespace zop::labelpreview
