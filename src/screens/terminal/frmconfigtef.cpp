#include "frmconfigtef.h"

#include "ui_frmconfigtef.h"

#include "common/guarded.h"
#include "data/dm.h"
#include "screens/framework/keys.h"
#include "terminalbindings.h"

namespace zop::screens {

Tfrmconfigtef::Tfrmconfigtef(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfigtef>()),
      settings_(*this, db::tableDef(u"path"), terminal::tefSettings)
{
    ui_->setupUi(this);
    // The port is typed in capitals; no other key has an action here.
    KeyRules capitals;
    capitals.upperCase = true;
    attachKeys(*this, terminal::tefUpperCase, capitals);
    setFocusOrder(*this, terminal::tefFocusOrder);

    onClick(ui_->btsalvar, [this] {
        settings_.save(dm().tblpath);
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
    auto& path = dm().tblpath;
    if (!path.isOpen())
        path.open();
    settings_.load(path);
}

} // namespace zop::screens
