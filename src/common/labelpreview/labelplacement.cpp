#include "common/labelpreview/labelplacement.h"

#include "common/labelpreview/labelfont.h"

#include <algorithm>
#include <iterator>

namespace zop::labelpreview {

namespace {

// Placeholder size, in modules, of a symbol Zint could not make.
constexpr double failedSymbolWidth = 20;

struct Scale {
    double unitsPerDot; // printer dots at the layout's resolution
    double unitsPerFontDot; // dots at the fonts' reference resolution
};

Scale scaleOf(const LabelLayout& layout)
{
    const double mmPerUnit = millimetresPerUnit(layout);
    return {millimetresPerDot(layout) / mmPerUnit, 25.4 / fontReferenceDpi / mmPerUnit};
}

// A thickness never thinner than one dot, so that every edge shows.
double thickness(int value, const Scale& scale)
{
    return std::max(double(value), scale.unitsPerDot);
}

void placeText(PlacedElement& placed, const LabelElement& element, const Scale& scale)
{
    const QSizeF cell = fontCellDots(element.fonte) * scale.unitsPerFontDot;
    placed.text = element.texto;
    placed.reverse = element.ImprimirReverso;
    placed.content = QSizeF(cell.width() * std::max(1, element.MultiplicadorH) * element.texto.size(),
                            cell.height() * std::max(1, element.MultiplicadorV));
}

double moduleOf(int dots, const Scale& scale)
{
    return std::max(1, dots) * scale.unitsPerDot;
}

void sizeSymbol(PlacedElement& placed, double failedHeight)
{
    placed.content = placed.symbol.valid
                         ? placed.symbol.size * placed.module
                         : QSizeF(failedSymbolWidth * placed.module, std::max(failedHeight, placed.module));
}

void placeBarcode(PlacedElement& placed, const LabelElement& element, const Scale& scale)
{
    const double height = std::max(0, element.AlturaCodBarras);
    placed.module = moduleOf(element.LarguraBarraFina, scale);
    placed.symbol = encodeBarcode(element.TipoBarras, height / placed.module, element.ExibeCodigo != Nao);
    sizeSymbol(placed, height);
}

void placeQrCode(PlacedElement& placed, const LabelElement& element, const Scale& scale)
{
    placed.module = moduleOf(element.LarguraModulo, scale);
    placed.symbol = encodeQrCode(element.ErrorLevel);
    sizeSymbol(placed, 0);
}

void placeBox(PlacedElement& placed, const LabelElement& element, const Scale& scale)
{
    placed.content = QSizeF(std::max(0, element.Largura), std::max(0, element.Altura));
    placed.horizontalEdges = std::min(thickness(element.EspessuraHorizontal, scale), placed.content.height() / 2);
    placed.verticalEdges = std::min(thickness(element.EspessuraVertical, scale), placed.content.width() / 2);
}

// A line is a solid bar; a side given as 0 takes the thickness for it.
void placeLine(PlacedElement& placed, const LabelElement& element, const Scale& scale)
{
    placed.content = QSizeF(element.Largura > 0 ? element.Largura : thickness(element.EspessuraVertical, scale),
                            element.Altura > 0 ? element.Altura : thickness(element.EspessuraHorizontal, scale));
}

bool outsideLabel(const QRectF& box, const LabelLayout& layout)
{
    const double slack = 1e-9 * std::max({1, layout.ETQ_Largura, layout.ETQ_Altura});
    return box.left() < -slack || box.top() < -slack || box.right() > layout.ETQ_Largura + slack
           || box.bottom() > layout.ETQ_Altura + slack;
}

} // namespace

int clockwiseDegrees(int Orientacao)
{
    constexpr int degrees[] = {0, 270, 180, 90};
    return Orientacao >= 0 && Orientacao < 4 ? degrees[Orientacao] : 0;
}

QRectF PlacedElement::box() const
{
    const bool quarter = rotation == 90 || rotation == 270;
    return QRectF(origin, quarter ? content.transposed() : content);
}

QTransform PlacedElement::contentTransform() const
{
    QTransform t = QTransform::fromTranslate(origin.x(), origin.y());
    switch (rotation) {
    case 90: t.translate(content.height(), 0); break;
    case 180: t.translate(content.width(), content.height()); break;
    case 270: t.translate(0, content.width()); break;
    default: break;
    }
    return t.rotate(rotation);
}

std::optional<PlacedElement> placeElement(const LabelLayout& layout, const LabelElement& element, int index)
{
    using Placer = void (*)(PlacedElement&, const LabelElement&, const Scale&);
    struct Kind {
        ItemKind kind;
        Placer place;
        bool turns;
    };
    // By `operacao` position.
    static const Kind kinds[] = {
        {ItemKind::Text, placeText, true},   {ItemKind::Barcode, placeBarcode, true},
        {ItemKind::Box, placeBox, false},    {ItemKind::Line, placeLine, false},
        {ItemKind::QrCode, placeQrCode, true},
    };
    if (element.operacao < 0 || element.operacao >= int(std::size(kinds)))
        return std::nullopt;
    const Kind& kind = kinds[element.operacao];

    PlacedElement placed;
    placed.element = index;
    placed.kind = kind.kind;
    placed.origin = QPointF(element.Horizontal, element.Vertical);
    placed.rotation = kind.turns ? clockwiseDegrees(element.Orientacao) : 0;
    kind.place(placed, element, scaleOf(layout));
    placed.outside = outsideLabel(placed.box(), layout);
    return placed;
}

} // namespace zop::labelpreview
