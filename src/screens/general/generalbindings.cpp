/*
 * Ties the controls of the general settings screen to database fields, one row per control: object
 * name, field name, the rule that converts between them, and options. Tfrmetiquetadora binds each
 * list to a store, loads the lists one by one, and saves them in two steps. The mask, purchase
 * option and LPG lists go first, in one transaction, and the four lists bound to `path` follow.
 * Moving a row to another list therefore changes both its table and the step that saves it.
 */
#include "generalbindings.h"

namespace zop::screens::general {

using R = Rule;

namespace {
// The FTP host, user and password take what hosts, users and passwords hold.
constexpr BoxKeys digits{.filter = CharFilter::Digits};
// The LPG percentages, the only boxes with the focus colour and the
// navigation keys (F2 toggles the preview option).
constexpr BoxKeys percentageKeys{.highlight = true, .navigate = true, .filter = CharFilter::DecimalComma};
constexpr Range percentage{0, 100};
} // namespace

const Bindings camera{
    {"edtendereco_camera", "CAMERA_Host_IP", R::Text},
    {"edtqualidade", "CAMERA_qualidade", R::WholeNumber, {.floor = Floor{30, 30}, .keys = digits}},
};

const Bindings weighingMask{
    {"edtmascara", "balanca_mascara_leitura", R::Text},
};

// The combo boxes store the position of the chosen item, so reordering their items in the form
// would change what stored records mean. The scale test reads these same boxes directly, so it
// runs with what is on the screen, saved or not, and does not start while the model stands at
// position 0 or has no choice.
const Bindings checkoutScale{
    {"edtporta_balanca", "Balanca_Checkout_porta", R::Text},
    {"cbmodelobalanca", "Balanca_Checkout_modelo", R::Position},
    {"cbbaudbalanca", "Balanca_Checkout_porta_Baud", R::Position},
    {"cbstopbits", "Balanca_Checkout_Stop_bits", R::Position},
    {"cbdatabits", "Balanca_Checkout_Data_bits", R::Position},
    {"cbparidade", "Balanca_Checkout_Paridade", R::Position},
    {"cbhand", "Balanca_Checkout_Handshack", R::Position},
    {"edtintervalo", "Balanca_Checkout_intervalo", R::WholeNumber},
};

const Bindings purchaseOption{
    {"cbcadastrar", "COMPRA_Cadastrar_Automatico", R::BoolByText},
};

const Bindings productOptions{
    {"cbestoque", "Alterar_qtde_produto", R::BoolByText},
    {"cbpreview", "preview", R::BoolByText},
};

const Bindings lpgPercentages{
    {"edtglp", "pGLP", R::Decimal, {.range = percentage, .keys = percentageKeys}},
    {"edtglgn", "pGNn", R::Decimal, {.range = percentage, .keys = percentageKeys}},
    {"edtglgi", "pGNi", R::Decimal, {.range = percentage, .keys = percentageKeys}},
};

// The rules differ on purpose of storage: some check boxes go by text, two by value, and
// `cb_aniver` by position. Both ports are text, kept to digits by the key filter alone. A scan
// interval that is not a number stores 60.
const Bindings integration{
    {"cbnapp", "REZA_Integrar", R::BoolByText},
    {"cbdfe", "DFE_Integrar", R::BoolByText},
    {"edtvarreduradfe", "REZA_DFE_Intervalo", R::WholeNumber, {.whenNotNumber = 60, .keys = digits}},
    {"edthostftp", "REZA_FTP_Host", R::Text},
    {"edtportaftp", "REZA_FTP_Porta", R::Text, {.keys = digits}},
    {"edtuserftp", "REZA_FTP_User", R::Text},
    {"edtsenhaftp", "REZA_FTP_senha", R::Text, {.secret = true}},
    {"edtmgm_host", "MGM_Host", R::Text},
    {"edtmgm_porta", "MGM_Porta", R::Text, {.keys = digits}},
    {"cb_infos", "CA_infos_prod", R::BoolByValue},
    {"cb_obs_finan", "Financeiro_obs_busca", R::BoolByValue},
    {"cb_aniver", "alerta_aniver", R::Position},
};

// Holds object names from the form, including buttons that no binding lists, so renaming a control
// means changing it here too.
const QStringList focusOrder{
    "edtqualidade", "edtendereco_camera", "btcamera",
    "edtporta_balanca", "cbmodelobalanca", "cbbaudbalanca", "edtintervalo",
    "cbdatabits", "cbparidade", "cbstopbits", "cbhand", "btbalanca",
    "edtglp", "edtglgn", "edtglgi", "btnconfigcompras",
    "cbcadastrar", "cbestoque", "cbpreview", "cb_infos", "cb_aniver", "cb_obs_finan",
    "edtmgm_host", "edtmgm_porta",
    "edtmascara", "btmodelos_etiquetas",
    "cbnapp", "cbdfe", "edtvarreduradfe", "edthostftp", "edtportaftp", "edtuserftp", "edtsenhaftp",
    "btsalvar", "btvolta",
};

} // namespace zop::screens::general
