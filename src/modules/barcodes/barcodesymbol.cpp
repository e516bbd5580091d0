#include "common/labelpreview/barcodesmodule.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace zop::labelpreview {

namespace {

struct Symbology {
    int zint;
    const char* placeholder;
};

// By `TipoBarras` position. "STANDARD" is the bars-only 2 of 5 that label
// printers call Standard and Zint calls Industrial (Zint's own "Standard" is
// Matrix 2 of 5, which label printers list apart). "ODE11" is Code 11.
constexpr Symbology symbologies[tiposDeBarras] = {
    {BARCODE_EANX, "789123456789"}, // EAN13; Zint adds the check digit
    {BARCODE_EANX, "7891234"}, // EAN8
    {BARCODE_C25IND, "1234567890"}, // STANDARD
    {BARCODE_C25INTER, "1234567890"}, // INTERLEAVED
    {BARCODE_CODE128, "ZOPETIQ"},
    {BARCODE_CODE39, "ZOP12345"},
    {BARCODE_CODE93, "ZOP12345"},
    {BARCODE_UPCA, "78912345678"},
    {BARCODE_CODABAR, "A123456B"},
    {BARCODE_MSI_PLESSEY, "1234567"},
    {BARCODE_CODE11, "123-45"},
};

const Symbology& symbologyOf(int TipoBarras)
{
    return symbologies[TipoBarras >= 0 && TipoBarras < tiposDeBarras ? TipoBarras : 0];
}

// Zint refuses heights above this many modules.
constexpr double maximumHeight = 2000;

// At scale 0.5 Zint's vector output measures one module as one unit.
constexpr float moduleScale = 0.5f;

QPolygonF hexagon(const zint_vector_hexagon& h)
{
    // Pointed at the top when not turned; a quarter turn lays a flat side on top.
    const double radius = h.diameter / 2.0;
    const double turn = (h.rotation == 90 || h.rotation == 270) ? 30.0 : 0.0;
    QPolygonF points;
    for (int i = 0; i < 6; ++i) {
        const double angle = (90.0 + turn + 60.0 * i) * std::numbers::pi / 180.0;
        points << QPointF(h.x + radius * std::cos(angle), h.y - radius * std::sin(angle));
    }
    return points;
}

Qt::Alignment alignmentOf(int halign)
{
    switch (halign) {
    case 1: return Qt::AlignLeft;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

VectorSymbol collect(const zint_vector& vector)
{
    VectorSymbol symbol;
    symbol.valid = true;
    symbol.size = QSizeF(vector.width, vector.height);
    for (auto* r = vector.rectangles; r; r = r->next) {
        const QRectF rect(r->x, r->y, r->width, r->height);
        // -1 is the foreground; 1 to 8 are colours, 8 white.
        (r->colour == 8 ? symbol.spaces : symbol.bars) << rect;
    }
    for (auto* h = vector.hexagons; h; h = h->next)
        symbol.hexagons << hexagon(*h);
    for (auto* c = vector.circles; c; c = c->next) {
        const double d = c->diameter;
        symbol.circles << SymbolCircle{QRectF(c->x - d / 2, c->y - d / 2, d, d), c->width, c->colour != 0};
    }
    for (auto* s = vector.strings; s; s = s->next)
        symbol.texts << SymbolText{QPointF(s->x, s->y), s->fsize, alignmentOf(s->halign),
                                   QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)};
    return symbol;
}

template<typename Configure>
VectorSymbol encode(int symbology, const QByteArray& data, Configure configure)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    VectorSymbol failed;
    if (!symbol) {
        failed.error = QStringLiteral("out of memory");
        return failed;
    }
    symbol->symbology = symbology;
    symbol->scale = moduleScale;
    configure(*symbol);
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector) {
        failed.error = QString::fromLatin1(symbol->errtxt);
        return failed;
    }
    return collect(*symbol->vector);
}

} // namespace

QByteArray impl::placeholderData(int TipoBarras)
{
    return QByteArray(symbologyOf(TipoBarras).placeholder);
}

QByteArray impl::qrPlaceholderData()
{
    return QByteArrayLiteral("ZOP 7891234567895");
}

VectorSymbol impl::encodeBarcode(int TipoBarras, double barHeight, bool showText)
{
    return encode(symbologyOf(TipoBarras).zint, placeholderData(TipoBarras), [&](zint_symbol& symbol) {
        // Zero asks Zint for the symbology's usual height.
        symbol.height = float(std::clamp(barHeight, 0.0, maximumHeight));
        symbol.show_hrt = showText ? 1 : 0;
    });
}

VectorSymbol impl::encodeQrCode(int ErrorLevel)
{
    return encode(BARCODE_QRCODE, qrPlaceholderData(),
                  [&](zint_symbol& symbol) { symbol.option_1 = std::clamp(ErrorLevel, 0, 3) + 1; });
}

} // namespace zop::labelpreview
