#pragma once

#include "common/labelpreview/barcodesymbol.h"
#include "common/labelpreview/labelmodel.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

// Where and how big each element is drawn, in the layout's unit.
//
// Measures of position, size, thickness and barcode height are in the layout's
// unit; bar and module widths (`LarguraBarraFina`, `LarguraModulo`) are printer
// dots at the layout's resolution, as the label printers take them. A rotated
// element keeps its position as the top-left corner of what it draws; text
// lines, barcodes and QR codes turn by `Orientacao`, boxes and lines do not.
namespace zop::labelpreview {

enum class ItemKind { Text, Barcode, Box, Line, QrCode };

struct PlacedElement {
    int element = -1; // index in the layout's element list
    ItemKind kind = ItemKind::Text;
    QPointF origin; // top-left corner of the drawn box
    QSizeF content; // size before rotation
    int rotation = 0; // degrees, clockwise
    bool outside = false;

    QString text; // text lines
    bool reverse = false;
    double horizontalEdges = 0; // boxes: top and bottom thickness
    double verticalEdges = 0; // boxes: left and right thickness
    VectorSymbol symbol; // barcodes and QR codes, measured in modules
    double module = 0; // one module in the layout's unit

    // The drawn box after rotation, and the map from content to label units.
    QRectF box() const;
    QTransform contentTransform() const;
};

// Clockwise degrees of an `Orientacao` position (0 Normal, 1 270, 2 180, 3 90);
// anything else reads as Normal.
int clockwiseDegrees(int Orientacao);

// Nothing for an `operacao` the preview does not know.
std::optional<PlacedElement> placeElement(const LabelLayout& layout, const LabelElement& element, int index);

} // namespace zop::labelpreview
