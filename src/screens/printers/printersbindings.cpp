#include "printersbindings.h"

#include "common/pickers.h"

namespace zop::screens::printers {

using R = Rule;

namespace {
// Every box: focus colour, navigation keys; Enter, Esc and both quotes never reach the text.
constexpr BoxKeys box{.highlight = true, .navigate = true, .swallow = enterEscBothQuotes};

// Backing out of the picker gives "", which empties the box.
std::optional<QString> pickPrinter(const QString&)
{
    return buscaimpressora();
}
} // namespace

const Bindings printerSettings{
    {"edtnfce", "NFCE_Nome_impressora_padrao", R::Text, {.keys = box, .picker = {"SpeedButton1", pickPrinter}}},
    {"edtnfe", "NFe_Nome_Impressora", R::Text, {.keys = box, .picker = {"SpeedButton2", pickPrinter}}},
    {"edtta", "TA_Nome_Impressora_80mm", R::Text, {.keys = box, .picker = {"SpeedButton3", pickPrinter}}},
    {"edtos", "OS_Nome_Impressora_80mm", R::Text, {.keys = box, .picker = {"SpeedButton4", pickPrinter}}},
    {"edtcodigo_modelo_ta", "TA_Impressora_modelo", R::WholeNumber, {.keys = box}},
    // The descriptions are shown through the model table, never written.
    {"edtdesc_modelo_ta", "desc_impressora_ta", R::Text, {.direction = Direction::LoadOnly, .keys = box}},
    {"edtcodigo_modelo_os", "OS_Impressora_modelo", R::WholeNumber, {.keys = box}},
    {"edtdesc_modelo_os", "desc_impressora_os", R::Text, {.direction = Direction::LoadOnly, .keys = box}},
};

const std::vector<PrinterRow> printerRows{
    {"edtnfce", "bttestar_nfce", TestPrint::Page, "DANFCE - Nota Fiscal Eletrônica a Consumidor"},
    {"edtnfe", "bttestar_nfe", TestPrint::Page, "DANFE - Nota Fiscal Eletrônica"},
    {"edtta", "bttestar_ta", TestPrint::Receipt, nullptr,
     "edtcodigo_modelo_ta", "edtdesc_modelo_ta", "btbuscamodelo_ta"},
    {"edtos", "bttestar_os", TestPrint::Receipt, nullptr,
     "edtcodigo_modelo_os", "edtdesc_modelo_os", "btbuscamodelo_os"},
};

const QStringList focusOrder{
    "edtnfce",
    "edtnfe",
    "edtta",
    "edtos",
    "edtcodigo_modelo_ta",
    "edtdesc_modelo_ta",
    "edtcodigo_modelo_os",
    "edtdesc_modelo_os",
};

} // namespace zop::screens::printers
