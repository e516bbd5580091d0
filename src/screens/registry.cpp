// Every screen of the program, in the order of the main menu; sub-screens
// after the screen that opens them.
#include "registry.h"

#include "common/errors.h"
#include "common/uiservices.h"
#include "database/frmbd.h"
#include "fiscal/frmconfignfce.h"
#include "fiscal/frmconfignfe.h"
#include "fiscal/frmconfignf.h"
#include "fiscal/frmconfnf.h"
#include "framework/screen.h"
#include "general/frmconfigcompras.h"
#include "printers/frmimpressoras.h"
#include "general/frmetiquetadora.h"
#include "pix/frmconfigpix.h"
#include "general/frmconfetq.h"
#include "general/frmedtitemetq.h"
#include "terminal/frmconfigtef.h"
#include "terminal/frmterminal.h"

#include <cstring>

namespace zop::screens {

namespace {

template <class T>
std::unique_ptr<Screen> make(QWidget* parent)
{
    return std::make_unique<T>(parent);
}

} // namespace

const std::vector<ScreenEntry>& allScreens()
{
    static const std::vector<ScreenEntry> list{
        {"Tfrmbd",
         MenuButton{"btdados", "&Banco de dados", false},
         make<Tfrmbd>},
        {"Tfrmterminal",
         MenuButton{"btta", "Terminal de Atendimento e vendas", true},
         make<Tfrmterminal>},
        {"Tfrmconfigtef",
         std::nullopt,
         make<Tfrmconfigtef>},
        {"Tfrmconfignfce",
         MenuButton{"btnfce", "NFCe", true},
         make<Tfrmconfignfce>},
        {"Tfrmconfignfe",
         MenuButton{"btconfignfe", "NFe", true},
         make<Tfrmconfignfe>},
        {"Tfrmconfnf",
         MenuButton{"btnfe", "Documentos fiscais eletrônicos", true},
         make<Tfrmconfnf>},
        {"Tfrmconfignf",
         std::nullopt,
         make<Tfrmconfignf>},
        {"Tfrmetiquetadora",
         MenuButton{"btetiquetadora", "Configurações Gerais", true},
         make<Tfrmetiquetadora>},
        {"Tfrmconfetq",
         std::nullopt,
         make<Tfrmconfetq>},
        {"Tfrmedtitemetq",
         std::nullopt,
         make<Tfrmedtitemetq>},
        {"Tfrmconfigcompras",
         std::nullopt,
         make<Tfrmconfigcompras>},
        {"Tfrmimpressoras",
         MenuButton{"btimpressoras", "Impressoras", true},
         make<Tfrmimpressoras>},
        {"Tfrmconfigpix",
         MenuButton{"btnpix", "PIX e Pin-Pad", false},
         make<Tfrmconfigpix>},
    };
    return list;
}

const ScreenEntry& screenEntry(const char* name)
{
    for (const ScreenEntry& e : allScreens())
        if (std::strcmp(e.name, name) == 0)
            return e;
    throw Error(QStringLiteral("Tela desconhecida: %1").arg(QLatin1String(name)));
}

bool openScreen(const char* name, QWidget* parent)
{
    const auto screen = screenEntry(name).create(parent);
    return ui().execModal(*screen) == QDialog::Accepted;
}

} // namespace zop::screens
