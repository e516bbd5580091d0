#include "labelsize.h"

namespace zop::screens::labels {

namespace {

// The widest print head of common thermal label printers is 8.5" (216 mm);
// their longest label is 90" (2286 mm).
constexpr double widestMm = 216;
constexpr double longestMm = 2286;

} // namespace

QString labelSizeProblem(qint64 width, qint64 height, double millimetresPerUnit)
{
    const double widthMm = double(width) * millimetresPerUnit;
    const double heightMm = double(height) * millimetresPerUnit;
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
