#include "printersbindings.h"

namespace zop::screens::printers {

using R = Rule;

const Bindings printerSettings{
    {"edtnfce", "NFCE_Nome_impressora_padrao", R::Text},
    {"edtnfe", "NFe_Nome_Impressora", R::Text},
    {"edtta", "TA_Nome_Impressora_80mm", R::Text},
    {"edtos", "OS_Nome_Impressora_80mm", R::Text},
    {"edtcodigo_modelo_ta", "TA_Impressora_modelo", R::WholeNumber},
    // The descriptions are shown through the model table, never written.
    {"edtdesc_modelo_ta", "desc_impressora_ta", R::Text, {.direction = Direction::LoadOnly}},
    {"edtcodigo_modelo_os", "OS_Impressora_modelo", R::WholeNumber},
    {"edtdesc_modelo_os", "desc_impressora_os", R::Text, {.direction = Direction::LoadOnly}},
};

const std::vector<PrinterRow> printerRows{
    {"edtnfce", "SpeedButton1", "bttestar_nfce", TestPrint::Page, "DANFCE - Nota Fiscal Eletrônica a Consumidor"},
    {"edtnfe", "SpeedButton2", "bttestar_nfe", TestPrint::Page, "DANFE - Nota Fiscal Eletrônica"},
    {"edtta", "SpeedButton3", "bttestar_ta", TestPrint::Receipt, nullptr,
     "edtcodigo_modelo_ta", "edtdesc_modelo_ta", "btbuscamodelo_ta"},
    {"edtos", "SpeedButton4", "bttestar_os", TestPrint::Receipt, nullptr,
     "edtcodigo_modelo_os", "edtdesc_modelo_os", "btbuscamodelo_os"},
};

const QStringList keyedBoxes{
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
