#pragma once

#include "screens/framework/binding.h"
#include "screens/framework/hints.h"

#include <QStringList>
#include <limits>
#include <optional>

// What the NF-e and NFC-e settings screens state as tables: the same three
// stores (this terminal's `path`, the counter in `sistema`, the shop's
// defaults in `confignf`), whose rows carry their boxes' keys, pickers and
// hint lines.
namespace zop::screens::fiscal {

// Everything one settings screen declares.
struct SettingsTables {
    const Bindings& terminal;     // `path`
    const Bindings& counter;      // `sistema`
    const Bindings& shopDefaults; // `confignf`, in the order of the statement's columns
    const QStringList& focusOrder;
    // A box retyped with ajustavalor whenever a box that navigates is left.
    const char* retypedOnLeave = nullptr;
};

// The keys of the boxes: each has the focus colour and the navigation keys.
inline constexpr BoxKeys quotesSwallowed{.highlight = true, .navigate = true, .swallow = escBothQuotes};
inline constexpr BoxKeys digitsOnly{.highlight = true, .navigate = true, .filter = CharFilter::Digits};
inline constexpr BoxKeys decimalComma{.highlight = true, .navigate = true, .filter = CharFilter::DecimalComma};

// The image files the DANFE and DANFCE can print.
inline const QString imageFilter = QStringLiteral("Imagens BMP|*.bmp|Imagens JPEG|*.jpg");

// Counters, series, margins, line feeds and widths: no sign (a negative
// one means nothing, and the "0" put before a typed text never let one
// through), and no more than an integer column holds.
inline constexpr Range wholeColumn{0, std::numeric_limits<qint32>::max()};

// Image file names keep their case where the file system tells cases apart.
#ifdef Q_OS_WIN
inline constexpr bool fileNamesInCapitals = true;
#else
inline constexpr bool fileNamesInCapitals = false;
#endif

// Hint checks over the texts of a hint's boxes.
QString printerHint(const QStringList& texts); // a printer name
QString ncmHint(const QStringList& texts);     // an NCM code
QString cscHint(const QStringList& texts);     // the CSC, then its identifier

// Pickers of the boxes: an image file; a printer (backing out keeps the box).
std::optional<QString> pickImage(const QString& current);
std::optional<QString> pickPrinter(const QString& current);

} // namespace zop::screens::fiscal
