#pragma once

#include "screens/framework/binding.h"

#include <QStringList>

// The printers screen as tables: the box of each printer and model with its
// field of `path`, what its buttons do, and the controls with key behaviours.
namespace zop::screens::printers {

// `path`, in the order the screen loads it.
extern const Bindings printerSettings;

// How the "Testar" button of a printer box tests it.
enum class TestPrint {
    Page,    // a text page, for the printers of the DANFE
    Receipt, // an ESC/POS receipt sent raw, for the 80 mm printers
};

// One printer box with its "Testar" button (its "..." picker is on its
// binding row); the 80 mm printers also name their model boxes and their
// model's "..." button.
struct PrinterRow {
    const char* box;
    const char* test;
    TestPrint print;
    const char* document; // what a test page says the printer is for; none for receipts
    const char* modelCode = nullptr;
    const char* modelDescription = nullptr;
    const char* modelPicker = nullptr;
};
extern const std::vector<PrinterRow> printerRows;

// All eight boxes, in the order the focus moves.
extern const QStringList focusOrder;

} // namespace zop::screens::printers
