/*
 * Lists the found servers and leaves the chosen one in servidor, which the caller reads once the
 * modal run ends; setServers has to be called before that run.
 */
#include "frmselecionabd.h"

#include "ui_frmselecionabd.h"

namespace zop::screens {

Tfrmselecionabd::Tfrmselecionabd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::Tfrmselecionabd>())
{
    ui_->setupUi(this);
    connect(ui_->btok, &QPushButton::clicked, this, &Tfrmselecionabd::btokClick);
    connect(ui_->btcancelar, &QPushButton::clicked, this, &Tfrmselecionabd::reject);
}

Tfrmselecionabd::~Tfrmselecionabd() = default;

void Tfrmselecionabd::setServers(const QStringList& servers)
{
    // Cleared first, so that a second call replaces the list.
    ui_->lista->clear();
    ui_->lista->addItems(servers);
    ui_->lista->setFocus();
}

void Tfrmselecionabd::btokClick()
{
    const QList<QListWidgetItem*> chosen = ui_->lista->selectedItems();
    if (chosen.isEmpty()) {
        reject(); // nothing chosen: the same as cancelling
        return;
    }
    servidor = chosen.front()->text();
    accept();
}

// Esc and closing the window also arrive here through QDialog, so no way of cancelling leaves an
// old name behind.
void Tfrmselecionabd::reject()
{
    servidor.clear();
    QDialog::reject();
}

} // namespace zop::screens
