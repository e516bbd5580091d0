#pragma once

#include "screens/framework/binding.h"
#include "screens/framework/hints.h"

#include <QStringList>
#include <limits>
#include <vector>

// What the NF-e and NFC-e settings screens state as tables: the same three
// stores (this terminal's `path`, the counter in `sistema`, the shop's
// defaults in `confignf`), key behaviours, pickers and hint lines.
namespace zop::screens::fiscal {

// The key behaviours, as the lists of controls that carry each.
struct KeyLists {
    QStringList highlighted = {};   // focus colour and navigation keys; Esc leaves
    QStringList quoteFiltered = {}; // Esc and both quotes never reach the text
    QStringList digits = {};
    QStringList decimalComma = {};  // a typed "." becomes ","
    // A box retyped with ajustavalor whenever a highlighted box is left.
    const char* retypedOnLeave = nullptr;
};

enum class PickerKind { Image, Printer };

struct PickerButton {
    const char* button;
    const char* box;
    PickerKind kind;
};

// Everything one settings screen declares.
struct SettingsTables {
    const Bindings& terminal;     // `path`
    const Bindings& counter;      // `sistema`
    const Bindings& shopDefaults; // `confignf`, in the order of the statement's columns
    const KeyLists& keys;
    const QStringList& focusOrder;
    const std::vector<PickerButton>& pickers;
    const std::vector<Hint>& hints;
};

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

} // namespace zop::screens::fiscal
