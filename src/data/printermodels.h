#pragma once

#include <span>

namespace zop::db {

class Database;

// A receipt-printer model as the model table `iescpos` keeps it; the
// commands are decimal byte codes each written with a leading "#".
struct PrinterModel {
    const char* descricao;
    const char* guilhotina; // cut
    const char* gaveta;     // cash-drawer pulse
    const char* barras;     // start of a barcode
};

// The receipt printers commonly sold in Brazil, with the commands their
// programming manuals give (docs/printer-models.md names each source).
std::span<const PrinterModel> commonPrinterModels();

// Puts the common models into the terminal's model table when it has none;
// a table with any row is left exactly as it is. Returns how many were added.
int addCommonPrinterModels(Database& local);

} // namespace zop::db
