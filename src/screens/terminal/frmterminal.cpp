#include "frmterminal.h"

#include "ui_frmterminal.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/pickers.h"
#include "common/textfiles.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "data/fileexchange.h"
#include "screens/framework/keys.h"
#include "screens/framework/save.h"
#include "terminalbindings.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace zop::screens {

namespace {

const QString paymentAlert = QStringLiteral("Falta informar as formas de pagamento !");

// The documents folder on this computer, where the sales programs of this
// terminal read the term texts whichever route the exchange takes.
QString localDocumentsFolder()
{
    return QDir(pastadados()).filePath(QStringLiteral("documentos"));
}

void requireWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw Error(QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));
    if (!info.isWritable())
        throw Error(QStringLiteral("Sem permissão para gravar na pasta %1.").arg(QDir::toNativeSeparators(folder)));
}

} // namespace

Tfrmterminal::Tfrmterminal(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmterminal>()),
      path_(dm().tblpath),
      // A shop whose confignf has no record yet gets one, so the switch is not lost.
      confignf_(dm().tblconfignf, dm().qru, WhenNoRecord::Insert),
      identifiersAndSwitches_(*this, path_, terminal::identifiersAndSwitches),
      tefFolder_(*this, path_, terminal::tefFolder),
      paymentLists_(*this, path_, terminal::paymentLists),
      shopSwitch_(*this, confignf_, terminal::shopSwitch)
{
    ui_->setupUi(this);

    KeyRules keys;
    keys.highlight = true;
    keys.navigate = true;
    keys.swallow = enterEsc;
    attachKeys(*this, terminal::terminalKeyedEdits, keys, ui_->btvolta);
    setFocusOrder(*this, terminal::terminalFocusOrder);

    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btbuscapastatef, [this] { chooseTefFolder(); });
    onClick(ui_->btnconfigtef, [this] { openTefSettings(); });
}

Tfrmterminal::~Tfrmterminal() = default;

std::vector<const Binder*> Tfrmterminal::binders() const
{
    return {&identifiersAndSwitches_, &tefFolder_, &paymentLists_, &shopSwitch_};
}

void Tfrmterminal::load()
{
    identifiersAndSwitches_.load();

    const QString documents = pastadocumentos();
    for (const auto& term : terminal::termTexts)
        findChild<QPlainTextEdit*>(QLatin1String(term.control))
            ->setPlainText(plainFromLines(lerarquivotexto(documents, QLatin1String(term.fileName))));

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
        findChild<QComboBox*>(QLatin1String(list.control))->clear();
    for (; !formas.eof(); formas.next()) {
        const QString evento = formas.fieldText(QStringLiteral("evento"));
        for (const auto& list : terminal::paymentEvents)
            if (evento == QLatin1String(list.evento))
                findChild<QComboBox*>(QLatin1String(list.control))
                    ->addItem(formas.fieldText(QStringLiteral("descricao")));
    }
}

void Tfrmterminal::save()
{
    for (const auto& list : terminal::paymentEvents)
        if (chosenEntry(*findChild<QComboBox*>(QLatin1String(list.control))) < 0) {
            ui().beep();
            ui().alerta(paymentAlert, 0);
            return;
        }

    // Everything that can fail is checked before the first write, so a
    // refused save writes nothing.
    QStringList texts;
    for (const auto& term : terminal::termTexts)
        texts << linesText(findChild<QPlainTextEdit*>(QLatin1String(term.control))->toPlainText());
    const QString documents = pastadocumentos();
    const QString localDocuments = localDocumentsFolder();
    // With the database on a server the data folder names a folder of the
    // server's machine: this computer keeps its copy only where that folder
    // exists here too. With a data folder it is the only copy, so it must.
    const bool localCopy = !dm().remoteMode() || QFileInfo(localDocuments).isDir();
    if (localCopy)
        requireWritableFolder(localDocuments);
    // A term text that the file service could not take whole is said now,
    // before anything is written.
    for (std::size_t i = 0; i < terminal::termTexts.size(); ++i) {
        const QString why = fileservice::writeRefusal(texts[int(i)], documents,
                                                      QLatin1String(terminal::termTexts[i].fileName));
        if (!why.isEmpty()) {
            ui().beep();
            ui().alerta(why, 0);
            return;
        }
    }

    auto writeTermTexts = [&] {
        // The exchange's results are not examined: the local copy follows anyway.
        for (std::size_t i = 0; i < terminal::termTexts.size(); ++i)
            gravararquivotexto(texts[int(i)], documents, QLatin1String(terminal::termTexts[i].fileName));
        if (localCopy)
            for (std::size_t i = 0; i < terminal::termTexts.size(); ++i)
                gravatexto(texts[int(i)], QDir(localDocuments).filePath(QLatin1String(terminal::termTexts[i].fileName)));
    };
    saveInOrder({
        {{&identifiersAndSwitches_, &tefFolder_, &paymentLists_}},
        {{&shopSwitch_}},
        {{}, nullptr, writeTermTexts},
    });

    accept();
}

void Tfrmterminal::chooseTefFolder()
{
    showText(*ui_->edtpastatef, buscapasta(ui_->edtpastatef->text()));
}

void Tfrmterminal::openTefSettings()
{
    openSubScreen("Tfrmconfigtef", true);
}

} // namespace zop::screens
