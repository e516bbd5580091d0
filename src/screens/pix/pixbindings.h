#pragma once

#include "screens/framework/binding.h"
#include "screens/framework/formbuilder.h"

#include <QStringList>
#include <vector>

// The PIX screen as tables: the general page, one table per provider page
// (every provider's columns are here, in the order the pages stand), and
// the PIN pad page. All of them are fields of `path`.
namespace zop::screens::pix {

extern const Bindings generalPage;

// A provider page of `pgconfigspix`. Its rows are laid out on the page
// itself or, on a page with inner pages, on the first of them (the rows'
// own page name says which).
struct ProviderPage {
    const char* tab;
    PageDecl rows;
};
// Pages 1 to 17 of `pgconfigspix`, in their order.
extern const std::vector<ProviderPage> providerPages;

// "..." buttons of the provider rows that choose nothing.
extern const QStringList buttonsWithoutAction;

// The caption of a provider's PIX key row and of its key-type row, which
// a hint line checks against each other.
inline constexpr const char* keyLabel = "Chave PIX";
inline constexpr const char* keyTypeField = "Pix_TipoChave";

extern const Bindings pinPadPage;

} // namespace zop::screens::pix
