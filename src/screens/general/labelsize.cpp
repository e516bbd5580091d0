#include "labelsize.h"

#include <array>

namespace zop::screens::labels {

namespace {

// The widest print head of common thermal label printers is 8.5" (216 mm);
// their longest label is 90" (2286 mm).
constexpr double widestMm = 216;
constexpr double longestMm = 2286;

constexpr std::array<double, 3> dotsPerInch{203, 300, 600};

// Millimetres in one unit of the layout: millimetres, inches, dots of the
// chosen resolution, tenths of a millimetre.
double millimetresPerUnit(int unit, int dpi)
{
    switch (unit) {
    case 1:
        return 25.4;
    case 2:
        return 25.4 / dotsPerInch.at(dpi >= 0 && dpi < int(dotsPerInch.size()) ? dpi : 0);
    case 3:
        return 0.1;
    default:
        return 1;
    }
}

} // namespace

QString labelSizeProblem(qint64 width, qint64 height, int unit, int dpi)
{
    const double mm = millimetresPerUnit(unit, dpi);
    const double widthMm = double(width) * mm;
    const double heightMm = double(height) * mm;
    if (widthMm <= widestMm && heightMm <= longestMm)
        return {};
    return QStringLiteral("Etiqueta de %1 x %2 mm: as impressoras de etiquetas imprimem até %3 mm de largura e %4 mm "
                          "de altura.")
        .arg(qRound64(widthMm))
        .arg(qRound64(heightMm))
        .arg(widestMm)
        .arg(longestMm);
}

} // namespace zop::screens::labels
