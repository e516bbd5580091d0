#include "frmconfigtef.h"

#include "ui_frmconfigtef.h"

#include "common/guarded.h"
#include "data/dm.h"
#include "screens/framework/keys.h"
#include "screens/framework/save.h"
#include "terminalbindings.h"

namespace zop::screens {

Tfrmconfigtef::Tfrmconfigtef(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfigtef>()),
      path_(dm().tblpath),
      settings_(*this, path_, terminal::tefSettings)
{
    ui_->setupUi(this);
    // No key has an action here; the port's capitals come with its binding.
    setFocusOrder(*this, terminal::tefFocusOrder);

    onClick(ui_->btsalvar, [this] {
        saveInOrder({{{&settings_}}});
        accept();
    });
    onClick(ui_->btvolta, [this] { reject(); });
}

Tfrmconfigtef::~Tfrmconfigtef() = default;

std::vector<const Binder*> Tfrmconfigtef::binders() const
{
    return {&settings_};
}

void Tfrmconfigtef::load()
{
    settings_.load();
}

} // namespace zop::screens
