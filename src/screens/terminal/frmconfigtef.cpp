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
      path_(dm().tblpath)
{
    bind(path_, terminal::tefSettings);
    ui_->setupUi(this);
    // No key has an action here; the port's capitals come with its binding.
    setFocusOrder(*this, terminal::tefFocusOrder);

    onClick(ui_->btsalvar, [this] {
        saveAll();
        accept();
    });
    onClick(ui_->btvolta, [this] { reject(); });
    addLeaveButton(ui_->btvolta);
}

Tfrmconfigtef::~Tfrmconfigtef() = default;

void Tfrmconfigtef::load()
{
    loadAll();
}

} // namespace zop::screens
