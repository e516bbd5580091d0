/*
 * Asks a SEFAZ status service for its state and shows the answer, without blocking the window.
 * start() copies the settings, adds the document model and state chosen here and runs the query on
 * a worker thread, which posts its result back to finish() on the window's thread. Cancelling only
 * raises the shared flag `cancelled_`; the worker notices it and still ends through finish().
 * Closing or destroying the dialog goes through stopWorker(), which waits for the thread.
 * `worker_` is set exactly while a query is under way, and the busy cursor goes on and off with
 * it.
 */
#include "frmtestasefaz.h"

#include "common/guarded.h"
#include "data/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace zop::screens {

namespace {

// Plain text keeps any markup in a server's answer from being rendered, and the mouse selection
// lets the operator copy an error message.
QLabel* outsideTextLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // What the server and the certificate say is shown as it came.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

Tfrmtestasefaz::Tfrmtestasefaz(const sefaz::StatusTestSettings& settings, const QString& shopUf, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmtestasefaz"));
    setWindowTitle(QStringLiteral("Testar comunicação com a SEFAZ"));

    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("cbmodelo"));
    model_->addItems({QStringLiteral("55 - NF-e"), QStringLiteral("65 - NFC-e")});
    model_->setCurrentIndex(settings.model == sefaz::Model::NFCe ? 1 : 0);

    uf_ = new QComboBox(this);
    uf_->setObjectName(QStringLiteral("cbuf"));
    const QStringList states = sefaz::stateAbbreviations();
    const sefaz::State* shopState = sefaz::findState(shopUf);
    // An unknown state puts a blank item first, so no state is chosen on the operator's behalf.
    // With shopUf "SP" found, there is no blank: the list shows SP and is locked.
    if (!shopState)
        uf_->addItem(QString());
    uf_->addItems(states);
    if (shopState) {
        // The shop's record says where it is; the test follows it.
        uf_->setCurrentText(QString::fromLatin1(shopState->uf));
        uf_->setEnabled(false);
    }

    auto* environment = new QLabel(settings.environment == sefaz::Environment::Production
                                       ? QStringLiteral("Produção")
                                       : QStringLiteral("Homologação"),
                                   this);
    environment->setObjectName(QStringLiteral("lbambiente_teste"));
    auto* certificate = new QLabel(settings.certificate.byFile ? QStringLiteral("Arquivo")
                                                               : QStringLiteral("Número de Série"),
                                   this);
    certificate->setObjectName(QStringLiteral("lbcertificado_teste"));

    result_ = outsideTextLabel(this, "lbresultado");
    QFont bold = result_->font();
    bold.setBold(true);
    result_->setFont(bold);
    detail_ = outsideTextLabel(this, "lbdetalhe");

    test_ = new QPushButton(QStringLiteral("&Testar"), this);
    test_->setObjectName(QStringLiteral("bttestar"));
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel_->setObjectName(QStringLiteral("btcancelar"));
    close_ = new QPushButton(QStringLiteral("ESC - Fechar"), this);
    close_->setObjectName(QStringLiteral("btfechar"));
    // In a QDialog Enter would press an auto-default button; with all three switched off, a test
    // starts only when its button is used.
    test_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    close_->setAutoDefault(false);

    auto* form = new QGridLayout;
    const auto row = [&](int at, const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        form->addWidget(label, at, 0);
        form->addWidget(control, at, 1);
    };
    row(0, QStringLiteral("Documento"), model_);
    row(1, QStringLiteral("UF"), uf_);
    row(2, QStringLiteral("Ambiente"), environment);
    row(3, QStringLiteral("Certificado por"), certificate);
    form->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(test_);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(result_);
    layout->addWidget(detail_, 1);
    layout->addLayout(buttons);
    setMinimumWidth(560);

    onClick(test_, [this] { start(); });
    // Neither waits nor touches the buttons: they change back when the worker has stopped and
    // finish() runs.
    onClick(cancel_, [this] { cancelled_ = true; });
    onClick(close_, [this] { reject(); });
    showRunning(false);
}

Tfrmtestasefaz::~Tfrmtestasefaz()
{
    // Destroying a running QThread aborts the program, and the worker still reads `cancelled_` in
    // this object, so it has to end first.
    stopWorker();
}

// Esc reaches this even while the close button is disabled, so a running query is stopped here
// before the dialog closes.
void Tfrmtestasefaz::reject()
{
    stopWorker();
    QDialog::reject();
}

// The state list is left out because the constructor decides whether it is locked; enabling it
// here would unlock the shop's own state.
void Tfrmtestasefaz::showRunning(bool running)
{
    test_->setEnabled(!running);
    close_->setEnabled(!running);
    model_->setEnabled(!running);
    cancel_->setEnabled(running);
}

void Tfrmtestasefaz::start()
{
    if (worker_)
        return;
    // The worker gets its own copy, so nothing changed in the window can alter a query under way.
    sefaz::StatusTestSettings settings = settings_;
    settings.model = model_->currentIndex() == 1 ? sefaz::Model::NFCe : sefaz::Model::NFe;
    settings.uf = uf_->currentText();
    settings.overrideAddress = dm().appSettings().sefazStatusOverride(settings.uf);
    result_->setText(QStringLiteral("Consultando o status do serviço..."));
    detail_->clear();
    // Cleared before the thread starts; a flag left from an earlier cancel would stop the new
    // query at once.
    cancelled_ = false;
    showRunning(true);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Settings and time are captured by value, but `cancelled_` is passed by address, so this
    // object must outlive the thread. The result is queued because widgets may be touched only on
    // the window's thread.
    worker_.reset(QThread::create([this, settings, now] {
        const sefaz::StatusTestResult result = sefaz::testStatusService(settings, sefaz::statusTestPacer(), now,
                                                                        &cancelled_);
        // Dropped when the window is gone first.
        QMetaObject::invokeMethod(this, [this, result] { finish(result); }, Qt::QueuedConnection);
    }));
    worker_->setObjectName(QStringLiteral("teste da SEFAZ"));
    worker_->start();
}

void Tfrmtestasefaz::finish(const sefaz::StatusTestResult& result)
{
    // `worker_` is already empty if stopWorker() ran after the result was queued. The cursor was
    // restored there, and a second restore would undo an override that is not ours.
    if (worker_) {
        // The result is posted from inside the thread's function, so the thread may still be
        // ending; it must be over before it is deleted.
        worker_->wait();
        worker_.reset();
        QGuiApplication::restoreOverrideCursor();
    }
    showRunning(false);
    result_->setText(result.sentence);
    detail_->setText(result.detail);
}

void Tfrmtestasefaz::stopWorker()
{
    if (!worker_)
        return;
    // The flag goes up before the wait; the other way round, closing would last as long as the
    // whole query.
    cancelled_ = true;
    worker_->wait(); // the exchange sees the cancel within a tenth of a second
    worker_.reset();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zop::screens
