#pragma once

#include "common/labelpreview/labelplacement.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>

class QPainter;

namespace zop::labelpreview {

// Colours of the preview.
inline const QColor paperColour{Qt::white};
inline const QColor inkColour{Qt::black};
inline const QColor warningColour{210, 0, 0}; // an element outside the label
inline const QColor highlightColour{30, 120, 255}; // the element being edited

// The fonts of one painting: text lines are stretched to their cells, barcode
// digits follow Zint's sizes.
class PreviewFonts {
public:
    PreviewFonts();
    const QFont textFont;
    const QFontMetricsF textMetrics;
    const QFont symbolFont;
    const QFontMetricsF symbolMetrics;
};

// Paints one element on a painter set up in the layout's unit.
void paintElement(QPainter& painter, const PlacedElement& placed, const QColor& ink, const PreviewFonts& fonts);

} // namespace zop::labelpreview
