#include "nfebindings.h"

namespace zop::screens::fiscal {

namespace {

using R = Rule;

// A stored "-1" (no choice) opens on the first item and is saved as 0.
constexpr Floor firstItem{0, 0};

const Bindings terminal{
    {"edtlogo", "NFCe_Pasta_Logo", R::Text},
    {"edtnome_impressora", "NFCE_Nome_impressora_padrao", R::Text},
    {"cbtipodanfce", "NFCE_Modelo_de_DANFCE", R::Position},
    // Positions 2 and 5 are both "DieBold", two distinct models.
    {"cbmodelo", "NFCE_Modelo_de_Impressora_ESC_POS", R::Position},
    {"edtavanco", "NFCE_Avanco_Impressora_ESC_POS", R::WholeNumber, {.range = wholeColumn}},
    {"cbpreviewdanfce", "nfce_preview", R::BoolByText},
    {"cb_segunda_via", "nfce_segunda_via", R::BoolByValue},
    {"cbpendencias", "NFCE_Processar_Pendecias_Automaticamente", R::BoolByText},
    {"edtlargura", "TA_Largura_Danfce", R::WholeNumber, {.whenEmpty = "280", .range = wholeColumn, .upperCase = true}},
};

const Bindings counter{
    {"edtnrnfce", "numero_nfce", R::WholeNumber, {.range = wholeColumn, .upperCase = true}},
};

// In the order of the statement's columns; loading follows the same table.
const Bindings shopDefaults{
    {"edttoken", "NFCE_token", R::Text},
    {"edtidtoken", "NFCE_id_token", R::Text},
    {"cbcontingencia", "NFCE_Emitir_Contingencia", R::BoolByText},
    {"edtjustificativa", "NFCE_Motivo_Cancelamento", R::Text, {.upperCase = true}},
    {"rgmo", "NFCe_Servicos_forma", R::Position, {.floor = firstItem}},
    {"rgdesp", "NFCe_Despesas_forma", R::Position, {.floor = firstItem}},
    {"edtncm_mo", "NFCe_NCM_Servicos", R::Text},
    {"edtncm_depesas", "NFCe_NCM_Despesas", R::Text},
    {"edtncmprod", "NFCe_NCM_produtos", R::Text},
    {"edtcfop_st", "NFCE_ST_Cfop", R::Text, {.upperCase = true}},
    {"edtcst_csosn_st", "NFCE_ST_Cst", R::Text, {.upperCase = true}},
    {"edtcfop_sem_st", "NFCE_sem_ST_Cfop", R::Text, {.upperCase = true}},
    {"edtcst_sem_st", "NFCE_sem_ST_Cst", R::Text, {.upperCase = true}},
    {"edtserie", "NFCE_Serie", R::WholeNumber, {.whenEmpty = "1", .range = wholeColumn, .upperCase = true}},
    {"cb_financeiro_p_prod", "NFCe_pag_igual_prod_os", R::BoolByValue},
};

const KeyLists keys{
    .highlighted = {"edttoken", "edtidtoken", "edtlogo", "edtnome_impressora", "edtavanco", "edtnrnfce",
                    "edtserie", "edtlargura", "edtncm_mo", "edtncm_depesas", "edtjustificativa", "edtncmprod",
                    "edtcfop_st", "edtcst_csosn_st", "edtcfop_sem_st", "edtcst_sem_st"},
    .quoteFiltered = {"edttoken", "edtjustificativa", "edtnome_impressora", "edtlogo"},
    .digits = {"edtidtoken", "edtavanco", "edtnrnfce", "edtserie", "edtlargura", "edtncm_mo", "edtncm_depesas",
               "edtncmprod", "edtcfop_st", "edtcst_csosn_st", "edtcfop_sem_st", "edtcst_sem_st"},
};

const QStringList focusOrder{
    "edttoken", "edtidtoken", "edtnome_impressora", "cbtipodanfce", "cbmodelo", "edtavanco", "cbpreviewdanfce",
    "cbcontingencia", "edtnrnfce", "rgmo", "edtncm_mo", "rgdesp", "edtncm_depesas", "edtjustificativa",
    "btsalvacli", "btvolta", "edtncmprod", "edtlogo", "edtcfop_st", "edtcst_csosn_st", "edtcfop_sem_st",
    "edtcst_sem_st", "edtserie", "cbpendencias", "edtlargura", "cb_segunda_via", "cb_financeiro_p_prod",
};

const std::vector<PickerButton> pickers{
    {"btbuscalogo", "edtlogo", PickerKind::Image},
    {"btbuscaimpressora", "edtnome_impressora", PickerKind::Printer},
};

const std::vector<Hint> hints{
    {{"edttoken", "edtidtoken"}, "lbavisocsc", cscHint},
    {{"edtnome_impressora"}, "lbavisoimpressora", printerHint, false},
    {{"edtncm_mo"}, "lbavisoncm_mo", ncmHint},
    {{"edtncm_depesas"}, "lbavisoncm_depesas", ncmHint},
    {{"edtncmprod"}, "lbavisoncmprod", ncmHint},
};

} // namespace

const SettingsTables nfceTables{terminal, counter, shopDefaults, keys, focusOrder, pickers, hints};

} // namespace zop::screens::fiscal
