#include "autoriza.h"

#include "common/uiservices.h"
#include "data/dm.h"
#include "data/history/author.h"
#include "frmsenha.h"
#include "mainform.h"

namespace zop {

bool autoriza(int acesso)
{
    Tfrmsenha form(mainWindow());
    form.acesso = acesso;
    ui().execModal(form);
    if (MainForm* main = mainForm()) {
        main->quem = form.quem;
        main->nomequem = form.nomequem;
    }
    // The history of changes signs with the code typed (or read from a badge).
    history::setLogin(form.autorizado ? form.edtuser()->text() : QString());
    return form.autorizado;
}

bool guardaacesso(int acesso)
{
    if (!dm().conectabd())
        return false;
    if (autoriza(acesso))
        return true;
    ui().beep();
    ui().alerta(QStringLiteral("Usuário não autorizado a realizar a operação !"), 0);
    return false;
}

} // namespace zop
