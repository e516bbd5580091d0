/*
 * Builds the NFC-e window, then has NfeSettingsScreen attach the nfceTables and the save and back
 * buttons to it.
 */
#include "frmconfignfce.h"

#include "ui_frmconfignfce.h"

#include "nfebindings.h"

namespace zop::screens {

Tfrmconfignfce::Tfrmconfignfce(QWidget* parent)
    : NfeSettingsScreen(parent, fiscal::nfceTables), ui_(std::make_unique<Ui::Tfrmconfignfce>())
{
    ui_->setupUi(this);
    attachTables(*ui_->btsalvacli, *ui_->btvolta);
}

Tfrmconfignfce::~Tfrmconfignfce() = default;

} // namespace zop::screens
