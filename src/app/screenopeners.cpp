#include "screenopeners.h"

#include "common/uiservices.h"
#include "frmprinc.h"
#include "screens/database/frmbd.h"
#include "screens/terminal/frmterminal.h"

// Each opener creates its screen over the main window and shows it through
// ui().execModal. An empty opener belongs to a screen that is not built
// yet: its button already runs its guard, and the screen is added here as
//   void terminal() { Tfrmterminal form(mainWindow()); ui().execModal(form); }

namespace zop::openers {

void bancodedados()
{
    screens::Tfrmbd form(mainWindow());
    ui().execModal(form);
}

void terminal()
{
    screens::Tfrmterminal form(mainWindow());
    ui().execModal(form);
}

void nfce() {}                // Tfrmconfignfce
void nfe() {}                 // Tfrmconfignfe
void documentosfiscais() {}   // Tfrmconfnf
void configuracoesgerais() {} // Tfrmetiquetadora
void impressoras() {}         // Tfrmimpressoras
void pix() {}                 // Tfrmconfigpix

} // namespace zop::openers
