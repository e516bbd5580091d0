#pragma once

#include <QSizeF>
#include <QString>

namespace zop::labelpreview {

// The printer languages' fonts differ, so the preview approximates a text line
// by character cells: each font name has a cell (advance and height) in dots at
// 203 DPI, kept at the same physical size at other resolutions; `MultiplicadorH`
// widens and `MultiplicadorV` heightens the cell (values below 1 read as 1).
// Fonts "1" to "5" are the five resident fonts of the EPL family, "A" to "H" the
// bitmap fonts of ZPL; any other name reads as font "1".
QSizeF fontCellDots(const QString& fonte);

constexpr int fontReferenceDpi = 203;

} // namespace zop::labelpreview
