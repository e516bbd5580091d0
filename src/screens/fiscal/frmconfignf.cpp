#include "frmconfignf.h"

#include "ui_frmconfignf.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/dmacbr.h"
#include "fiscalbindings.h"

namespace zop::screens {

namespace {

const QString defaultQuestion = QStringLiteral("Carregar o padrão de transmissão da NFe ?!");

TransmissionSettings& transmission()
{
    return dmacbr().tblconf_nf();
}

} // namespace

Tfrmconfignf::Tfrmconfignf(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfignf>()),
      settings_(transmission().record(), [](const db::MemoryRecord& next) { transmission().write(next); }),
      libraries_(bind(settings_, fiscal::transmissionLibraries)),
      tls_(bind(settings_, fiscal::transmissionTls)),
      timings_(bind(settings_, fiscal::transmissionTimings))
{
    ui_->setupUi(this);
    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btdefault, [this] { restoreDefaults(); });
    onClick(ui_->btvolta, [this] { reject(); });
    addLeaveButton(ui_->btvolta);
}

Tfrmconfignf::~Tfrmconfignf() = default;

void Tfrmconfignf::load()
{
    loadAll();
    // A file that could not be read, or did not hold what was expected, is
    // told once, when the operator first comes to these settings.
    if (const QString notice = transmission().takeNotice(); !notice.isEmpty()) {
        say(notice);
    }
}

void Tfrmconfignf::save()
{
    saveAll();
    accept();
}

void Tfrmconfignf::restoreDefaults()
{
    if (!ui().alerta(defaultQuestion, 1))
        return;
    const db::MemoryRecord defaults = transmissionDefaults(TlsProtocol::Empty);
    transmission().write(defaults);
    transmission().record() = defaults;
    // The protocol list keeps what it shows; the next save writes it again.
    libraries_.load();
    timings_.load();
}

} // namespace zop::screens
