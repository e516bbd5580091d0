#pragma once

#include <QByteArray>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// Barcode and QR code symbols made by Zint, kept as plain shapes measured in
// modules (X-dimensions) from the symbol's top-left corner, quiet zones and
// human-readable text included.
namespace zop::labelpreview {

struct SymbolText {
    QPointF position; // baseline point; see `alignment`
    double fontSize = 0; // em size, in modules
    Qt::Alignment alignment = Qt::AlignHCenter; // of the text about `position`
    QString text;
};

struct SymbolCircle {
    QRectF bounds;
    double ringWidth = 0; // 0 for a disc
    bool background = false;
};

struct VectorSymbol {
    bool valid = false;
    QString error; // Zint's message when not valid
    QSizeF size; // in modules
    QList<QRectF> bars;
    QList<QRectF> spaces; // drawn in the background colour over the bars
    QList<QPolygonF> hexagons;
    QList<SymbolCircle> circles;
    QList<SymbolText> texts;
};

// Number of `TipoBarras` positions the preview knows.
constexpr int tiposDeBarras = 11;

// Placeholder data of a `TipoBarras` position; anything out of range reads
// as EAN13 (position 0), the first item of the list.
QByteArray placeholderData(int TipoBarras);
QByteArray qrPlaceholderData();

// `barHeight` in modules, the height of the bars without the text.
VectorSymbol encodeBarcode(int TipoBarras, double barHeight, bool showText);
// `ErrorLevel` 0 L, 1 M, 2 Q, 3 H; out of range is clamped.
VectorSymbol encodeQrCode(int ErrorLevel);

} // namespace zop::labelpreview
