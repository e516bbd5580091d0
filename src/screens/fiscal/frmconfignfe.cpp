/*
 * Ties the NF-e window to nfeTables through NfeSettingsScreen; load() fills the boxes first, so
 * that selecting the logo text covers the stored value.
 */
#include "frmconfignfe.h"

#include "ui_frmconfignfe.h"

#include "nfebindings.h"

namespace zop::screens {

Tfrmconfignfe::Tfrmconfignfe(QWidget* parent)
    : NfeSettingsScreen(parent, fiscal::nfeTables), ui_(std::make_unique<Ui::Tfrmconfignfe>())
{
    ui_->setupUi(this);
    attachTables(*ui_->btsalvacli, *ui_->btvolta);
}

Tfrmconfignfe::~Tfrmconfignfe() = default;

void Tfrmconfignfe::load()
{
    NfeSettingsScreen::load();
    ui_->edtlogo->selectAll();
    ui_->edtlogo->setFocus();
}

} // namespace zop::screens
