#pragma once

#include <QString>

namespace zop::screens::labels {

// "" for a size that label printers print; otherwise the hint that says
// the width or height is beyond them. `unit` and `dpi` are the positions of
// the layout's "Unidade" and "Resolução" groups.
QString labelSizeProblem(qint64 width, qint64 height, int unit, int dpi);

} // namespace zop::screens::labels
