/*
 * Describes the NFC-e settings screen as data. Each row ties a control to a column, with the rule
 * that converts between them and, where needed, a value for an empty box, a range, capitals,
 * allowed keys, a picker button or a hint. Controls and columns are named by strings, so renaming
 * one in the form or the database calls for the same change here. Only nfceTables is visible
 * outside; Tfrmconfignfce passes it to its base class.
 */
#include "nfebindings.h"

namespace zop::screens::fiscal {

namespace {

using R = Rule;

// A stored "-1" (no choice) opens on the first item and is saved as 0.
constexpr Floor firstItem{0, 0};

// R::Position stores the item's place in the list, so reordering the items of cbtipodanfce or
// cbmodelo in the form would change what stored values mean. An empty edtlargura counts as 280;
// edtavanco names no such value.
const Bindings terminal{
    {"edtlogo", "NFCe_Pasta_Logo", R::Text, {.keys = quotesSwallowed, .picker = {"btbuscalogo", pickImage}}},
    {"edtnome_impressora", "NFCE_Nome_impressora_padrao", R::Text,
     {.keys = quotesSwallowed, .picker = {"btbuscaimpressora", pickPrinter},
      .hint = {"lbavisoimpressora", printerHint, false}}},
    {"cbtipodanfce", "NFCE_Modelo_de_DANFCE", R::Position},
    // Positions 2 and 5 are both "DieBold", two distinct models.
    {"cbmodelo", "NFCE_Modelo_de_Impressora_ESC_POS", R::Position},
    {"edtavanco", "NFCE_Avanco_Impressora_ESC_POS", R::WholeNumber, {.range = wholeColumn, .keys = digitsOnly}},
    {"cbpreviewdanfce", "nfce_preview", R::BoolByText},
    {"cb_segunda_via", "nfce_segunda_via", R::BoolByValue},
    {"cbpendencias", "NFCE_Processar_Pendecias_Automaticamente", R::BoolByText},
    {"edtlargura", "TA_Largura_Danfce", R::WholeNumber,
     {.whenEmpty = "280", .range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
};

// Holds the number alone; the series, edtserie, is in shopDefaults, where an empty box counts as
// 1.
const Bindings counter{
    {"edtnrnfce", "numero_nfce", R::WholeNumber, {.range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
};

// In the order of the statement's columns; loading follows the same table.
const Bindings shopDefaults{
    {"edttoken", "NFCE_token", R::Text,
     {.keys = quotesSwallowed, .hint = {"lbavisocsc", cscHint, true, "edtidtoken"}}},
    {"edtidtoken", "NFCE_id_token", R::Text, {.keys = digitsOnly}},
    {"cbcontingencia", "NFCE_Emitir_Contingencia", R::BoolByText},
    {"edtjustificativa", "NFCE_Motivo_Cancelamento", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"rgmo", "NFCe_Servicos_forma", R::Position, {.floor = firstItem}},
    {"rgdesp", "NFCe_Despesas_forma", R::Position, {.floor = firstItem}},
    {"edtncm_mo", "NFCe_NCM_Servicos", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncm_mo", ncmHint}}},
    {"edtncm_depesas", "NFCe_NCM_Despesas", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncm_depesas", ncmHint}}},
    {"edtncmprod", "NFCe_NCM_produtos", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncmprod", ncmHint}}},
    {"edtcfop_st", "NFCE_ST_Cfop", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtcst_csosn_st", "NFCE_ST_Cst", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtcfop_sem_st", "NFCE_sem_ST_Cfop", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtcst_sem_st", "NFCE_sem_ST_Cst", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtserie", "NFCE_Serie", R::WholeNumber,
     {.whenEmpty = "1", .range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
    {"cb_financeiro_p_prod", "NFCe_pag_igual_prod_os", R::BoolByValue},
};

// Names each control of the three tables once, plus the two buttons. These stand in the middle:
// after edtjustificativa come save and back, then edtncmprod. A control added to a table needs its
// place here too.
const QStringList focusOrder{
    "edttoken", "edtidtoken", "edtnome_impressora", "cbtipodanfce", "cbmodelo", "edtavanco", "cbpreviewdanfce",
    "cbcontingencia", "edtnrnfce", "rgmo", "edtncm_mo", "rgdesp", "edtncm_depesas", "edtjustificativa",
    "btsalvacli", "btvolta", "edtncmprod", "edtlogo", "edtcfop_st", "edtcst_csosn_st", "edtcfop_sem_st",
    "edtcst_sem_st", "edtserie", "cbpendencias", "edtlargura", "cb_segunda_via", "cb_financeiro_p_prod",
};

} // namespace

// Defined last because objects in one source file are initialised in the order they stand, and
// this one is built from the four above.
const SettingsTables nfceTables{terminal, counter, shopDefaults, focusOrder};

} // namespace zop::screens::fiscal
