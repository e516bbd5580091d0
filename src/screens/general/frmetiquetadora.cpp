#include "frmetiquetadora.h"

#include "common/outsidetext.h"
#include "ui_frmetiquetadora.h"

#include "camerasnapshot.h"
#include "common/errors.h"
#include "common/guarded.h"
#include "data/dm.h"
#include "frmconfetq.h"
#include "frmconfigcompras.h"
#include "generalbindings.h"
#include "scalereadingtest.h"
#include "screens/framework/keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>
#include <limits>

namespace zop::screens {

namespace {

const QColor navy(0, 0, 128);

// The reading interval of the test, read as the save reads it.
int intervalOf(const QLineEdit& box)
{
    try {
        const qint64 ms = wholeNumber(box.text());
        if (ms > std::numeric_limits<int>::max())
            throw Error(QStringLiteral("%1 está fora do intervalo de 0 a %2").arg(ms).arg(std::numeric_limits<int>::max()));
        return int(ms);
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1: %2").arg(boxName(box), e.text()));
    }
}

} // namespace

Tfrmetiquetadora::Tfrmetiquetadora(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmetiquetadora>()),
      path_(dm().tblpath),
      // The company record is the suite's: a shop without one gets no mask.
      sistema_(dm().tblsistema, dm().qru, WhenNoRecord::Nothing),
      // A shop whose confignf has no record yet gets one, so the values are not lost.
      confignf_(dm().tblconfignf, dm().qru, WhenNoRecord::Insert),
      camera_(bind(path_, general::camera)),
      weighingMask_(bind(sistema_, general::weighingMask)),
      checkoutScale_(bind(path_, general::checkoutScale)),
      purchaseOption_(bind(confignf_, general::purchaseOption)),
      productOptions_(bind(path_, general::productOptions)),
      lpgPercentages_(bind(confignf_, general::lpgPercentages)),
      integration_(bind(path_, general::integration))
{
    ui_->setupUi(this);
    // A window of its own without border or title bar.
    setWindowFlag(Qt::FramelessWindowHint);
    QPalette heading = ui_->titulo->palette();
    heading.setColor(QPalette::WindowText, navy);
    ui_->titulo->setPalette(heading);
    // A failed snapshot's reason fits in the room kept for it, so the
    // camera's boxes never move when it is shown.
    ui_->lbcamera->setMinimumHeight(3 * ui_->lbcamera->fontMetrics().lineSpacing());
    ui_->lbcamera->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scaleTest_ = new ScaleReadingTest(*ui_->titulo, this);
    showUnsavedBesideHeading();

    // F2 in an LPG box toggles the preview option.
    KeyRules f2;
    f2.functionKeys.emplace_back(Qt::Key_F2, [this] { ui_->cbpreview->toggle(); });
    attachBoundRows(ui_->btvolta, f2);
    setFocusOrder(*this, general::focusOrder);

    onClick(ui_->btcamera, [this] { takeSnapshot(); });
    onClick(ui_->btbalanca, [this] { toggleScaleTest(); });
    onClick(ui_->btmodelos_etiquetas, [this] { openSubScreen<Tfrmconfetq>(false); });
    onClick(ui_->btnconfigcompras, [this] { openSubScreen<Tfrmconfigcompras>(false); });
    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
}

Tfrmetiquetadora::~Tfrmetiquetadora()
{
    // Before the heading it writes to.
    delete scaleTest_;
}

// Without a title bar, the heading's row says when there are unsaved
// changes; the row keeps its height whether the line shows or not.
void Tfrmetiquetadora::showUnsavedBesideHeading()
{
    auto* line = new QLabel(QStringLiteral("Alterações não salvas"), this);
    line->setObjectName(QStringLiteral("lbalteracoes"));
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, Qt::darkRed);
    line->setPalette(p);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy kept = line->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    line->setSizePolicy(kept);
    auto* row = new QHBoxLayout;
    const int at = ui_->laytela->indexOf(ui_->titulo);
    ui_->laytela->removeWidget(ui_->titulo);
    row->addWidget(ui_->titulo, 1);
    row->addWidget(line);
    ui_->laytela->insertLayout(at, row);
    showUnsavedOn(*line);
}

void Tfrmetiquetadora::done(int result)
{
    scaleTest_->stop();
    Screen::done(result);
}

void Tfrmetiquetadora::load()
{
    // Every value read fresh.
    path_.reopen();
    sistema_.reopen();
    confignf_.reopen();

    ui_->foto->clear();
    ui_->lbcamera->clear();
    camera_.load();
    weighingMask_.load();
    checkoutScale_.load();
    purchaseOption_.load();
    productOptions_.load();
    lpgPercentages_.load();
    integration_.load();
}

void Tfrmetiquetadora::save()
{
    // The shop's tables in one transaction, then this terminal's record:
    // a refusal anywhere leaves nothing half-stored.
    saveInSteps({
        {{&weighingMask_, &purchaseOption_, &lpgPercentages_}, &dm().dbdadosbd},
        {{&camera_, &checkoutScale_, &productOptions_, &integration_}},
    });
    accept();
}

void Tfrmetiquetadora::takeSnapshot()
{
    QPushButton* button = ui_->btcamera;
    const bool hadFocus = button->hasFocus();
    button->setEnabled(false);
    const auto enableAgain = qScopeGuard([&] {
        button->setEnabled(true);
        if (hadFocus)
            button->setFocus();
    });
    const CameraSnapshot shot = takeCameraSnapshot(ui_->edtendereco_camera->text());
    if (shot.picture.isNull())
        ui_->foto->clear();
    else
        ui_->foto->setPixmap(QPixmap::fromImage(
            shot.picture.scaled(ui_->foto->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    showOutsideText(*ui_->lbcamera, shot.why);
}

void Tfrmetiquetadora::toggleScaleTest()
{
    if (scaleTest_->running()) {
        scaleTest_->stop();
        return;
    }
    ScaleTestSettings settings;
    settings.model = ui_->cbmodelobalanca->currentIndex();
    if (settings.model <= 0)
        return;
    settings.port = ui_->edtporta_balanca->text();
    settings.intervalMs = intervalOf(*ui_->edtintervalo);
    settings.baud = ui_->cbbaudbalanca->currentIndex();
    settings.parity = ui_->cbparidade->currentIndex();
    settings.stopBits = ui_->cbstopbits->currentIndex();
    settings.dataBits = ui_->cbdatabits->currentIndex();
    settings.handshake = ui_->cbhand->currentIndex();
    scaleTest_->start(settings);
}

} // namespace zop::screens
