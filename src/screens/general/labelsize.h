#pragma once

#include <QString>

namespace zop::screens::labels {

// "" for a size that label printers print; otherwise the hint that says
// the width or height is beyond them. Sizes are in the layout's unit, of
// `millimetresPerUnit` millimetres each.
QString labelSizeProblem(qint64 width, qint64 height, double millimetresPerUnit);

} // namespace zop::screens::labels
