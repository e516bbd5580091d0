#include "common/labelpreview/labelmodel.h"

namespace zop::labelpreview {

QString elementText(int dado_fonte, const QString& dado_literal, const QString& catalogueName)
{
    if (dado_fonte <= 0)
        return dado_literal;
    return catalogueName.isEmpty() ? QStringLiteral("?") : catalogueName;
}

int dotsPerInch(const LabelLayout& layout)
{
    switch (layout.ETQ_DPI) {
    case 1: return 300;
    case 2: return 600;
    default: return 203;
    }
}

double millimetresPerDot(const LabelLayout& layout)
{
    return 25.4 / dotsPerInch(layout);
}

double millimetresPerUnit(const LabelLayout& layout)
{
    switch (layout.ETQ_Unidade) {
    case Polegadas: return 25.4;
    case Dots: return millimetresPerDot(layout);
    case DecimoDeMilimetro: return 0.1;
    default: return 1.0;
    }
}

} // namespace zop::labelpreview
