/*
 * Describes the terminal and TEF screens as constant tables for other code to walk. A binding row
 * joins a control's name to the column that stores its value, the rule for converting between them
 * and, for some boxes, key behaviour or a picker button. The names are plain strings, so the
 * compiler catches no typing mistake, and a renamed control has to be changed in each table that
 * lists it. The lists are built during static initialisation, so initialisers of globals in other
 * source files must not read them.
 */
#include "terminalbindings.h"

#include "screens/framework/boxpickers.h"

namespace zop::screens::terminal {

using R = Rule;

namespace {
// Focus colour, navigation keys; Enter and Esc never reach the text.
constexpr BoxKeys keyed{.highlight = true, .navigate = true, .swallow = enterEsc};
} // namespace

// Only the four edtid boxes take the keyed behaviour; a row without a fourth member keeps the
// default box settings. cb_infos uses BoolByValue while the other switches here use BoolByText, so
// a row copied for a new switch needs its rule checked against its column.
const Bindings identifiersAndSwitches{
    {"edtid1", "idpdv1", R::Text, {.keys = keyed}},
    {"edtid2", "idpdv2", R::Text, {.keys = keyed}},
    {"edtid3", "idpdv3", R::Text, {.keys = keyed}},
    {"edtid4", "idpdv4", R::Text, {.keys = keyed}},
    {"cbprevenda", "TA_prevenda", R::BoolByText},
    {"cbbaixaestoque", "TA_baixarestoqueprevenda", R::BoolByText},
    {"cbmostrarcusto", "TA_mostrar_custo_no_TA", R::BoolByText},
    {"cbatualizarvenda", "TA_Atualizar_Preco_Produtos_em_inventario", R::BoolByText},
    {"cbformaoperacao", "TA_formaoperacao", R::Position},
    {"cb_infos", "TA_infos_prod", R::BoolByValue},
    {"edtln1", "TA_termo_cupom80mm_1", R::Text},
    {"edtln2", "TA_termo_cupom80mm_2", R::Text},
    {"edtln3", "TA_termo_cupom80mm_3", R::Text},
    {"edtln4", "TA_termo_cupom80mm_4", R::Text},
    {"cbvendedor", "TA_Solicitar_Vendedor", R::BoolByText},
    {"cbcliente", "TA_Solicitar_Cliente", R::BoolByText},
    {"cbnfce", "TA_Emitir_NFCe_Automatico", R::BoolByText},
    {"cbcupom", "TA_Imprimir_Cupom_Automatico", R::BoolByText},
    {"cbfechartelavenda", "TA_Fechar_Tela_de_Fim_Automatico", R::BoolByText},
    {"cblogo", "TA_Usar_Logo_na_Tela", R::BoolByText},
    {"cbfechar", "TA_Fechar_Tela_Documentos", R::BoolByText},
    {"cbconferencia", "TA_Ativar_Conferencia_de_PreVenda", R::BoolByText},
    {"cbpreco", "TA_Editar_Valor_de_Venda", R::BoolByText},
    {"cbmostrarestoquebaixo", "TA_Mostrar_Mensagem_Estoque_baixo", R::BoolByText},
    {"cbvendersemestoque", "TA_Senha_Vender_Sem_Estoque", R::BoolByText},
    {"cbrange", "TA_Habilitar_Range_Codigo_de_Barras", R::BoolByText},
    {"cbreceitasturnos", "TA_Processar_Receitas_Geral", R::BoolByText},
    {"cbvlminimo", "TA_Nao_Controlar_Limite_vl_minimo", R::BoolByText},
    {"cbtaxa", "TA_Editar_Taxa_Encargos", R::BoolByText},
    {"cbbarras", "TA_Imprimir_Codigo_de_Barra_Comprovante", R::BoolByText},
    {"cbbarraprevenda", "PREVENDA_Imprimir_Cod_Barras", R::BoolByText},
    {"cb_bloqueia_alteracao_descricao", "TA_block_altera_descricao_prod", R::BoolByText},
};

// The button btbuscapastatef has no row of its own: it is named as the picker of edtpastatef, with
// pickFolder as its action.
const Bindings tefFolder{
    {"edtpastatef", "TEF_Pasta_Integrar", R::Text, {.keys = keyed, .picker = {"btbuscapastatef", pickFolder}}},
};

// Both controls appear again in paymentEvents, which ties each list to its event; a list added
// here needs its row there too.
const Bindings paymentLists{
    {"cbformatroco", "TA_formatroco", R::ListEntry},
    {"cbformatroca", "TA_formatroca", R::ListEntry},
};

const Bindings shopSwitch{
    {"cblctofechamento", "TA_Lancar_Turno_detalhado", R::BoolByText},
};

const std::vector<TermText> termTexts{
    {"edttermo", "termo.txt", "lbtermo_aviso", "bttermo_novo"},
    {"edt_orcamentos", "termo_orcamentos.txt", "lborcamentos_aviso", "btorcamentos_novo"},
};

// Event 0 is shown by the suite as "SOLVENCIA", event 6 as "SEM AÇÃO- Nenhum".
const std::vector<PaymentList> paymentEvents{
    {"cbformatroco", "0"},
    {"cbformatroca", "6"},
};

// Merges the controls of this screen's tables with buttons that no table binds, such as
// btnconfigtef and btsalvar. The order is not derived from the tables, so a new control needs its
// own entry.
const QStringList terminalFocusOrder{
    "edtid1", "edtid2", "edtid3", "edtid4",
    "edttermo",
    "edtln1", "edtln2", "edtln3", "edtln4",
    "edt_orcamentos",
    "cbprevenda", "cbbaixaestoque", "cbmostrarcusto", "cbatualizarvenda", "cbvendedor", "cbcliente",
    "cblctofechamento", "cbnfce", "cbcupom", "cbfechartelavenda", "cbfechar", "cblogo", "cbconferencia",
    "cbpreco", "cbmostrarestoquebaixo", "cbvendersemestoque", "cbrange", "cbreceitasturnos", "cbvlminimo",
    "cbtaxa", "cbbarras", "cbbarraprevenda", "cb_infos", "cb_bloqueia_alteracao_descricao",
    "btnconfigtef", "cbformatroco", "cbformatroca", "cbformaoperacao", "edtpastatef", "btbuscapastatef",
    "btsalvar", "btvolta",
};

const Bindings tefSettings{
    {"cb_paygo", "paygotef", R::BoolByText},
    {"cb_reservanronfce", "reserva_nfce_ptef", R::BoolByText},
    {"cb_segundaviatef", "perguntar_segunda_via_payer", R::BoolByText},
    {"cb_qrcode", "paygoqrcode", R::PositionPlus1},
    {"cb_comprovante_reduzido", "paygo_comprovante_reduzido", R::BoolByValue},
    {"edtcodempresa", "paygo_codEmpresa", R::Text},
    {"edtcodfilial", "paygo_codFilial", R::Text},
    {"edtcodterminal", "paygo_codTerminal", R::Text},
    {"edtenderecoservidor", "paygo_enderecoServidor", R::Text},
    {"edtoperador", "paygo_Operador", R::Text},
    {"edtportapinpad", "paygo_portaPinPad", R::Text},
};

// Holds the eleven controls of tefSettings and two buttons, in an order of its own:
// cb_segundaviatef comes before cb_reservanronfce here and after it in the table.
const QStringList tefFocusOrder{
    "cb_paygo", "cb_segundaviatef", "cb_reservanronfce", "cb_comprovante_reduzido", "cb_qrcode",
    "edtcodempresa", "edtcodfilial", "edtcodterminal", "edtenderecoservidor", "edtoperador",
    "edtportapinpad", "btsalvar", "btvolta",
};

} // namespace zop::screens::terminal
