#include "frmconfigcomprasbindings.h"

namespace zop::screens::purchases {

using R = Rule;

const Bindings purchaseSettings{
    {"cbmargem", "Compra_Atualizar_Preco_Pela_Venda", R::BoolByValue},
    {"cb_venda", "altera_venda", R::BoolByValue},
    {"CB_custo", "altera_custo", R::BoolByValue},
    {"cbmargempadrao", "margempadrao", R::BoolByValue},
    // The default margin counts only while "Usar margem Padrão de" is checked.
    {"edtmargempadrao", "margem", R::Decimal, {.whenEmpty = "0", .zeroUnlessChecked = "cbmargempadrao"}},
    {"cb_zera_margem", "margem_zerada", R::BoolByValue},
};

const QStringList unlockedControls{
    "CB_custo", "cb_venda", "cbmargem", "btnsalva", "cbmargempadrao", "edtmargempadrao", "cb_zera_margem",
};

const QStringList focusOrder{
    "edtuser", "cbmargem", "CB_custo", "cb_venda", "cbmargempadrao", "edtmargempadrao", "cb_zera_margem", "btnsalva",
};

} // namespace zop::screens::purchases
