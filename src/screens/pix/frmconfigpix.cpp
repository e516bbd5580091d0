#include "frmconfigpix.h"

#include "ui_frmconfigpix.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/pickers.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "keyhint.h"
#include "pixbindings.h"
#include "screens/framework/controls.h"
#include "screens/framework/pages.h"
#include "screens/framework/tabrows.h"
#include "secretreveal.h"
#include "serialports.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace zop::screens {

using namespace pix;

// An update of an empty `path` adds its record, so a save is never lost.
Tfrmconfigpix::Tfrmconfigpix(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfigpix>()),
      path_(dm().tblpath, dm().qrul, WhenNoRecord::Insert),
      general_(bind(path_, generalPage))
{
    ui_->setupUi(this);
    // Masked boxes show "*" whatever the style would draw.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    // Eighteen providers' tabs do not fit in one row at the screen's width.
    showTabsInRows(*ui_->pgconfigspix, 6);
    pixPages_ = new PageSet(*ui_->pgconfigspix);
    pixPages_->addPage(ui_->tabgeral, {&general_});
    buildProviderPages();
    pinPad_ = &bind(path_, pinPadPage);
    // Itaú's first inner page loads its page again when it comes back into view.
    auto* itauInner = new PageSet(*ui_->pgPSPItau);
    itauInner->addPage(ui_->tsItauChave, pixPages_->bindersOf(ui_->tabitau));

    // The PIX page shows its visible page afresh whenever it comes back.
    outerPages_ = new PageSet(*ui_->pgintegracoes);
    outerPages_->addPage(ui_->TabSheet25, {}, [this] { pixPages_->loadVisible(); });
    outerPages_->addPage(ui_->TabSheet28, {pinPad_});

    // The provider pages add theirs when they are built.
    for (const Binder* b : {&general_, pinPad_})
        addRevealButtons(*b);

    onClick(ui_->btnsalvaconfigspix, [this] { saveVisiblePixPage(); });
    onClick(ui_->btncancelaconfigspix, [this] { reject(); });
    onClick(ui_->btnsalvapinpad, [this] { savePinPad(); });
    onClick(ui_->btncancelapinpad, [this] { reject(); });
    addLeaveButton(ui_->btncancelaconfigspix);
    addLeaveButton(ui_->btncancelapinpad);

    // A page left with changes asks first: typed values are never replaced
    // by the stored ones without a word.
    guardPageChanges(*pixPages_, [this](QWidget*) { saveVisiblePixPage(); });
    guardPageChanges(*itauInner, [this](QWidget*) { saveVisiblePixPage(); });
    guardPageChanges(*outerPages_, [this](QWidget* page) {
        if (page == ui_->TabSheet28)
            savePinPad();
        else
            saveVisiblePixPage();
    });
    onClick(ui_->btndetectapinpad, [this] { detectPinPad(); });
}

Tfrmconfigpix::~Tfrmconfigpix() = default;

// Seventeen pages of rows cost more to build than the whole rest of the
// screen, and an operator looks at one or two: each is built the first
// time it is shown (or its binder otherwise needs its controls).
void Tfrmconfigpix::buildProviderPages()
{
    for (const ProviderPage& provider : providerPages) {
        auto* tab = findControl<QWidget>(*ui_->pgconfigspix, provider.tab);
        const Binder& page = bind(path_, bindingsOf(provider.rows), [this, &provider] { buildProviderPage(provider); });
        pixPages_->addPage(tab, {&page});
    }
}

void Tfrmconfigpix::buildProviderPage(const ProviderPage& provider)
{
    auto* rowsPage = findControl<QWidget>(*ui_->pgconfigspix, provider.rows.name);
    buildPage(provider.rows, rowsPage);
    connectFileButtons(provider.rows, *rowsPage);

    QLineEdit* key = nullptr;
    QComboBox* type = nullptr;
    for (const FieldDecl& f : provider.rows.fields) {
        if (qstrcmp(f.label, keyLabel) == 0)
            key = findControl<QLineEdit>(*rowsPage, f.binding.control);
        if (qstrcmp(f.binding.field, keyTypeField) == 0)
            type = findControl<QComboBox>(*rowsPage, f.binding.control);
    }
    if (key && type)
        attachKeyHint(*key, *type);
    for (const FieldDecl& f : provider.rows.fields)
        if (f.binding.with.secret)
            addRevealButton(*findControl<QLineEdit>(*rowsPage, f.binding.control));
    // Made while the page is already on screen: shown now, not at the next
    // turn of the event loop.
    if (rowsPage->isVisible())
        for (QWidget* w : rowsPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
}

void Tfrmconfigpix::addRevealButtons(const Binder& binder)
{
    for (const Binding& binding : binder.bindings())
        if (binding.with.secret)
            addRevealButton(*findControl<QLineEdit>(*this, binding.control));
}

// Each "..." fills the box beside it with the chosen file's name; one that
// chooses nothing is shown disabled, like the other buttons without action.
void Tfrmconfigpix::connectFileButtons(const PageDecl& rows, const QWidget& page)
{
    for (const FieldDecl& f : rows.fields) {
        if (!f.button)
            continue;
        auto* button = findControl<QToolButton>(page, f.button);
        if (buttonsWithoutAction.contains(QLatin1String(f.button))) {
            button->setEnabled(false);
            continue;
        }
        auto* edit = findControl<QLineEdit>(page, f.binding.control);
        onClick(button, [edit] { showText(*edit, buscaarquivo(edit->text())); });
    }
}

void Tfrmconfigpix::load()
{
    outerPages_->loadVisible();
}

// The visible page alone is written; then `path` is read afresh, so the
// next page shown holds what was just stored.
void Tfrmconfigpix::saveVisiblePixPage()
{
    pixPages_->saveVisible([this] { reload(); });
    path_.reopen();
}

void Tfrmconfigpix::savePinPad()
{
    saveInSteps({{{pinPad_}}});
    path_.reopen();
}

void Tfrmconfigpix::detectPinPad()
{
    const QList<SerialPort> ports = availableSerialPorts();
    if (ports.isEmpty()) {
        say(QStringLiteral("Nenhuma porta serial foi encontrada neste computador !"));
        return;
    }
    PortChooser chooser(ports, this);
    if (ui().execModal(chooser) == QDialog::Accepted && !chooser.chosen().isEmpty())
        showText(*ui_->edt_porta_pinpad, chooser.chosen());
}

} // namespace zop::screens
