/*
 * Describes the NF-e settings screen as data: each row names a control, its column, the conversion
 * rule and the options for ranges, keys, capitals, pickers and hints. Three tables divide the
 * fields into those of the terminal, the document number and the shop's defaults, and nfeTables
 * hands them to Tfrmconfignfe together with the focus order. The radio groups rgmo and rgdesp have
 * no floor, unlike their NFC-e counterparts, so a stored -1 is not raised to the first item. The
 * rate edtpartilha is limited to 0 to 100 and carries five decimals.
 */
#include "nfebindings.h"

namespace zop::screens::fiscal {

namespace {

using R = Rule;

// Every box but the series has the focus colour and the navigation keys.
const Bindings terminal{
    {"edtlogo", "NFe_Pasta_Logo", R::Text,
     {.upperCase = fileNamesInCapitals, .keys = quotesSwallowed, .picker = {"btbuscalogo", pickImage}}},
    {"edtmargaagua", "NFe_Pasta_Marca_Agua", R::Text,
     {.upperCase = fileNamesInCapitals, .keys = quotesSwallowed, .picker = {"btbuscamarca", pickImage}}},
    {"edtimpressora", "NFe_Nome_Impressora", R::Text,
     {.keys = quotesSwallowed, .picker = {"btbuscaimpressora", pickPrinter},
      .hint = {"lbavisoimpressora", printerHint, false}}},
    {"cbdanfe", "nfe_danfe_modelo", R::Position},
    {"cbpreview", "nfe_preview", R::BoolByText},
    {"edtmargemesquerda", "NFE_DANFE_Margem_Esquerda", R::WholeNumber,
     {.range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
    {"edtmargemdireita", "NFE_DANFE_Margem_Direita", R::WholeNumber,
     {.range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
};

// The number has a table of its own, while its series is a row of shopDefaults. It has no value
// for an empty box, whereas an empty series counts as 1.
const Bindings counter{
    {"edtnumero", "nf", R::WholeNumber, {.range = wholeColumn, .upperCase = true, .keys = digitsOnly}},
};

// In the order of the statement's columns; loading follows the same table.
const Bindings shopDefaults{
    {"edtobs1", "obs1", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs2", "obs2", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs3", "obs3", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs4", "obs4", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs5", "obs5", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs6", "obs6", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"edtobs7", "obs7", R::Text, {.upperCase = true, .keys = quotesSwallowed}},
    {"rgmo", "NFe_Servicos_forma", R::Position},
    {"edtcfopmo", "NFe_CFOP_Servicos", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtncm_mo", "NFe_NCM_Servicos", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncm_mo", ncmHint}}},
    {"edtcsosn_servicos", "NFe_CSOSN_Servicos", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"rgdesp", "NFe_Despesas_forma", R::Position},
    {"edtcfop_despesas", "NFe_CFOP_Despesas", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtncm_depesas", "NFe_NCM_Despesas", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncm_depesas", ncmHint}}},
    {"edtcsosn_despesas", "NFe_CSOSN_Despesas", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtcfopprod", "NFe_CFOP_produtos", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"edtncmprod", "NFe_NCM_produtos", R::Text, {.keys = digitsOnly, .hint = {"lbavisoncmprod", ncmHint}}},
    {"edtcsosnprod", "NFe_CSOSN_produtos", R::Text, {.upperCase = true, .keys = digitsOnly}},
    {"cbaproveitamento", "NFE_Aproveitamento_credito", R::BoolByText},
    {"edtaliquotasimples", "NFE_Aliquota_Aproveitamento_credito", R::Number, {.decimals = 5, .keys = decimalComma}},
    {"cbreservarnumero", "NFE_Reservar_Numero", R::BoolByText},
    {"edtserie", "NFE_Serie", R::WholeNumber, {.whenEmpty = "1", .range = wholeColumn, .upperCase = true}},
    {"cb_obsos", "obs_os", R::BoolByValue},
    {"cb_desconto_so_prod", "desconto_so_prodos", R::BoolByValue},
    {"edtpartilha", "ICMS_INTER", R::Money, {.range = Range{0, 100}, .decimals = 5, .keys = decimalComma}},
};

// Follows the form and not the tables: cbaproveitamento comes between edtobs4 and edtobs5, and
// edtobs7 only after the buttons. Each control of the three tables appears once, along with
// btsalvacli and btvolta, so a new row there needs an entry here.
const QStringList focusOrder{
    "edtlogo", "edtmargaagua", "edtimpressora", "cbdanfe", "cbpreview", "edtnumero",
    "edtobs1", "edtobs2", "edtobs3", "edtobs4", "cbaproveitamento", "edtobs5", "edtobs6", "edtaliquotasimples",
    "rgmo", "edtcfopmo", "edtcsosn_servicos", "edtncm_mo",
    "rgdesp", "edtcfop_despesas", "edtcsosn_despesas", "edtncm_depesas",
    "edtcfopprod", "edtcsosnprod", "edtncmprod", "btsalvacli", "btvolta",
    "cbreservarnumero", "edtserie", "edtobs7", "edtpartilha", "edtmargemesquerda", "edtmargemdireita",
    "cb_obsos", "cb_desconto_so_prod",
};

} // namespace

// Has to stand below the tables and the focus order, which must be initialised before it is built
// from them. The last entry names a control of shopDefaults and must match its spelling there;
// nfceTables gives no such entry and keeps the default.
const SettingsTables nfeTables{terminal, counter, shopDefaults, focusOrder, "edtpartilha"};

} // namespace zop::screens::fiscal
