#include "nfebindings.h"

namespace zop::screens::fiscal {

namespace {

using R = Rule;

const Bindings terminal{
    {"edtlogo", "NFe_Pasta_Logo", R::Text, {.upperCase = fileNamesInCapitals}},
    {"edtmargaagua", "NFe_Pasta_Marca_Agua", R::Text, {.upperCase = fileNamesInCapitals}},
    {"edtimpressora", "NFe_Nome_Impressora", R::Text},
    {"cbdanfe", "nfe_danfe_modelo", R::Position},
    {"cbpreview", "nfe_preview", R::BoolByText},
    {"edtmargemesquerda", "NFE_DANFE_Margem_Esquerda", R::WholeNumber, {.range = wholeColumn, .upperCase = true}},
    {"edtmargemdireita", "NFE_DANFE_Margem_Direita", R::WholeNumber, {.range = wholeColumn, .upperCase = true}},
};

const Bindings counter{
    {"edtnumero", "nf", R::WholeNumber, {.range = wholeColumn, .upperCase = true}},
};

// In the order of the statement's columns; loading follows the same table.
const Bindings shopDefaults{
    {"edtobs1", "obs1", R::Text, {.upperCase = true}},
    {"edtobs2", "obs2", R::Text, {.upperCase = true}},
    {"edtobs3", "obs3", R::Text, {.upperCase = true}},
    {"edtobs4", "obs4", R::Text, {.upperCase = true}},
    {"edtobs5", "obs5", R::Text, {.upperCase = true}},
    {"edtobs6", "obs6", R::Text, {.upperCase = true}},
    {"edtobs7", "obs7", R::Text, {.upperCase = true}},
    {"rgmo", "NFe_Servicos_forma", R::Position},
    {"edtcfopmo", "NFe_CFOP_Servicos", R::Text, {.upperCase = true}},
    {"edtncm_mo", "NFe_NCM_Servicos", R::Text},
    {"edtcsosn_servicos", "NFe_CSOSN_Servicos", R::Text, {.upperCase = true}},
    {"rgdesp", "NFe_Despesas_forma", R::Position},
    {"edtcfop_despesas", "NFe_CFOP_Despesas", R::Text, {.upperCase = true}},
    {"edtncm_depesas", "NFe_NCM_Despesas", R::Text},
    {"edtcsosn_despesas", "NFe_CSOSN_Despesas", R::Text, {.upperCase = true}},
    {"edtcfopprod", "NFe_CFOP_produtos", R::Text, {.upperCase = true}},
    {"edtncmprod", "NFe_NCM_produtos", R::Text},
    {"edtcsosnprod", "NFe_CSOSN_produtos", R::Text, {.upperCase = true}},
    {"cbaproveitamento", "NFE_Aproveitamento_credito", R::BoolByText},
    {"edtaliquotasimples", "NFE_Aliquota_Aproveitamento_credito", R::Number, {.decimals = 5}},
    {"cbreservarnumero", "NFE_Reservar_Numero", R::BoolByText},
    {"edtserie", "NFE_Serie", R::WholeNumber, {.whenEmpty = "1", .range = wholeColumn, .upperCase = true}},
    {"cb_obsos", "obs_os", R::BoolByValue},
    {"cb_desconto_so_prod", "desconto_so_prodos", R::BoolByValue},
    {"edtpartilha", "ICMS_INTER", R::Money, {.range = Range{0, 100}, .decimals = 5}},
};

// Every box but the series.
const KeyLists keys{
    .highlighted = {"edtlogo", "edtmargaagua", "edtimpressora", "edtnumero",
                    "edtobs1", "edtobs2", "edtobs3", "edtobs4", "edtobs5", "edtobs6", "edtobs7",
                    "edtaliquotasimples", "edtcfopmo", "edtcsosn_servicos", "edtncm_mo",
                    "edtcfop_despesas", "edtcsosn_despesas", "edtncm_depesas",
                    "edtcfopprod", "edtcsosnprod", "edtncmprod", "edtpartilha",
                    "edtmargemesquerda", "edtmargemdireita"},
    .quoteFiltered = {"edtlogo", "edtmargaagua", "edtimpressora",
                      "edtobs1", "edtobs2", "edtobs3", "edtobs4", "edtobs5", "edtobs6", "edtobs7"},
    .digits = {"edtnumero", "edtmargemesquerda", "edtmargemdireita",
               "edtcfopmo", "edtcsosn_servicos", "edtncm_mo",
               "edtcfop_despesas", "edtcsosn_despesas", "edtncm_depesas",
               "edtcfopprod", "edtcsosnprod", "edtncmprod"},
    .decimalComma = {"edtaliquotasimples", "edtpartilha"},
    .retypedOnLeave = "edtpartilha",
};

const QStringList focusOrder{
    "edtlogo", "edtmargaagua", "edtimpressora", "cbdanfe", "cbpreview", "edtnumero",
    "edtobs1", "edtobs2", "edtobs3", "edtobs4", "cbaproveitamento", "edtobs5", "edtobs6", "edtaliquotasimples",
    "rgmo", "edtcfopmo", "edtcsosn_servicos", "edtncm_mo",
    "rgdesp", "edtcfop_despesas", "edtcsosn_despesas", "edtncm_depesas",
    "edtcfopprod", "edtcsosnprod", "edtncmprod", "btsalvacli", "btvolta",
    "cbreservarnumero", "edtserie", "edtobs7", "edtpartilha", "edtmargemesquerda", "edtmargemdireita",
    "cb_obsos", "cb_desconto_so_prod",
};

const std::vector<PickerButton> pickers{
    {"btbuscalogo", "edtlogo", PickerKind::Image},
    {"btbuscamarca", "edtmargaagua", PickerKind::Image},
    {"btbuscaimpressora", "edtimpressora", PickerKind::Printer},
};

const std::vector<Hint> hints{
    {{"edtimpressora"}, "lbavisoimpressora", printerHint, false},
    {{"edtncm_mo"}, "lbavisoncm_mo", ncmHint},
    {{"edtncm_depesas"}, "lbavisoncm_depesas", ncmHint},
    {{"edtncmprod"}, "lbavisoncmprod", ncmHint},
};

} // namespace

const SettingsTables nfeTables{terminal, counter, shopDefaults, keys, focusOrder, pickers, hints};

} // namespace zop::screens::fiscal
