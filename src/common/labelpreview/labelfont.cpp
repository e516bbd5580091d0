#include "common/labelpreview/labelfont.h"

#include <array>

namespace zop::labelpreview {

namespace {

struct FontCell {
    const char* name;
    double width; // character width plus the gap to the next one
    double height;
};

// Character matrices of the printers' manuals, in dots at 203 DPI, with a gap
// of two dots between characters.
constexpr std::array fontCells = {
    FontCell{"1", 8 + 2, 12}, FontCell{"2", 10 + 2, 16}, FontCell{"3", 12 + 2, 20},
    FontCell{"4", 14 + 2, 24}, FontCell{"5", 32 + 2, 48},
    FontCell{"A", 5 + 2, 9}, FontCell{"B", 7 + 2, 11}, FontCell{"C", 10 + 2, 18},
    FontCell{"D", 10 + 2, 18}, FontCell{"E", 15 + 2, 28}, FontCell{"F", 13 + 2, 26},
    FontCell{"G", 40 + 2, 60}, FontCell{"H", 13 + 2, 21},
};

} // namespace

QSizeF fontCellDots(const QString& fonte)
{
    const QString name = fonte.trimmed().toUpper();
    for (const FontCell& cell : fontCells)
        if (name == QLatin1String(cell.name))
            return QSizeF(cell.width, cell.height);
    return QSizeF(fontCells[0].width, fontCells[0].height);
}

} // namespace zop::labelpreview
