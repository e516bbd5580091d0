#include "frmterminal.h"

#include "ui_frmterminal.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "screens/framework/controls.h"
#include "screens/framework/keys.h"
#include "frmconfigtef.h"
#include "terminalbindings.h"

namespace zop::screens {

namespace {

const QString paymentAlert = QStringLiteral("Falta informar as formas de pagamento !");

QString termsNotWritten(const QStringList& failures)
{
    return QStringLiteral("As configurações foram gravadas, mas estes termos não:\n%1\n"
                          "Salve de novo para tentar outra vez, ou saia com \"ESC - Cancelar\" !")
        .arg(failures.join(u'\n'));
}

} // namespace

Tfrmterminal::Tfrmterminal(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmterminal>()),
      path_(dm().tblpath),
      // A shop whose confignf has no record yet gets one, so the switch is not lost.
      confignf_(dm().tblconfignf, dm().qru, WhenNoRecord::Insert),
      identifiersAndSwitches_(bind(path_, terminal::identifiersAndSwitches)),
      tefFolder_(bind(path_, terminal::tefFolder)),
      paymentLists_(bind(path_, terminal::paymentLists)),
      shopSwitch_(bind(confignf_, terminal::shopSwitch))
{
    ui_->setupUi(this);
    terms_.emplace(*this, terminal::termTexts);
    for (const auto& text : terminal::termTexts)
        trackLoadedByHand(*findControl<QWidget>(*this, text.control));

    attachBoundRows(ui_->btvolta);
    setFocusOrder(*this, terminal::terminalFocusOrder);

    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btnconfigtef, [this] { openTefSettings(); });
}

Tfrmterminal::~Tfrmterminal() = default;

bool Tfrmterminal::readingTerms() const
{
    return terms_->reading();
}

void Tfrmterminal::load()
{
    identifiersAndSwitches_.load();
    terms_->load();
    tefFolder_.load();
    fillPaymentLists();
    paymentLists_.load();

    // Reopened so that it shows the shop's current record.
    confignf_.reopen();
    shopSwitch_.load();

    ui_->edtid1->setFocus();
}

void Tfrmterminal::fillPaymentLists()
{
    auto& formas = dm().qrformas;
    formas.close();
    formas.open();
    formas.first();
    for (const auto& list : terminal::paymentEvents)
        findControl<QComboBox>(*this, list.control)->clear();
    for (; !formas.eof(); formas.next()) {
        const QString evento = formas.fieldText(QStringLiteral("evento"));
        for (const auto& list : terminal::paymentEvents)
            if (evento == QLatin1String(list.evento))
                findControl<QComboBox>(*this, list.control)
                    ->addItem(formas.fieldText(QStringLiteral("descricao")));
    }
}

void Tfrmterminal::save()
{
    // A term still being read is waited for (at most the read's bound), so
    // the save sees each box filled or marked.
    terms_->finishReading();
    for (const auto& list : terminal::paymentEvents)
        if (chosenEntry(*findControl<QComboBox>(*this, list.control)) < 0) {
            say(paymentAlert);
            return;
        }

    // Every value is checked before the operator is asked about the term
    // texts, and both before the first write.
    for (const Binder* b : binders())
        b->collect();
    const auto terms = terms_->plan();
    if (!terms)
        return;
    QStringList failures;
    saveInSteps({
        {{&identifiersAndSwitches_, &tefFolder_, &paymentLists_}},
        {{&shopSwitch_}},
        {{}, nullptr, [&] { failures = terms_->write(*terms); }},
    });
    if (!failures.isEmpty()) {
        say(termsNotWritten(failures));
        return;
    }

    accept();
}

void Tfrmterminal::openTefSettings()
{
    openSubScreen<Tfrmconfigtef>(true);
}

} // namespace zop::screens
