#include "frmimpressoras.h"

#include "ui_frmimpressoras.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/printing/waitingprints.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "frmmodelos.h"
#include "printersbindings.h"
#include "screens/framework/controls.h"
#include "screens/framework/keys.h"

namespace zop::screens {

namespace {

// The model of a receipt printer as the model table holds it now; none for
// code 0 or a model no longer in the table (the test then cuts the usual way).
std::optional<ReceiptModel> receiptModel(qint64 code)
{
    if (code <= 0)
        return std::nullopt;
    auto& models = dm().tblgaveta;
    models.close();
    models.open();
    if (!models.locate(QStringLiteral("codigo"), code))
        return std::nullopt;
    return ReceiptModel{models.fieldText(QStringLiteral("descricao")), models.fieldText(QStringLiteral("guilhotina"))};
}

} // namespace

Tfrmimpressoras::Tfrmimpressoras(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmimpressoras>()),
      path_(dm().tblpath)
{
    bind(path_, printers::printerSettings);
    ui_->setupUi(this);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(sizeHint());

    attachBoundRows(ui_->btvolta);
    setFocusOrder(*this, printers::focusOrder);

    for (const printers::PrinterRow& row : printers::printerRows) {
        onClick(findControl<QAbstractButton>(*this, row.test), [this, &row] { testPrinter(row); });
        if (row.modelPicker)
            onClick(findControl<QAbstractButton>(*this, row.modelPicker), [this, &row] { chooseModel(row); });
    }
    onClick(ui_->btsalvar, [this] {
        saveAll();
        accept();
    });
    onClick(ui_->btvolta, [this] { reject(); });
}

Tfrmimpressoras::~Tfrmimpressoras() = default;

void Tfrmimpressoras::load()
{
    path_.reopen();
    // The descriptions are looked up in the models as they are now.
    dm().tblgaveta.close();
    dm().tblgaveta.open();
    loadAll();
    ui_->edtnfce->setFocus();
}

QLineEdit* Tfrmimpressoras::box(const char* name) const
{
    return findControl<QLineEdit>(*this, name);
}

void Tfrmimpressoras::chooseModel(const printers::PrinterRow& row)
{
    const ChosenModel chosen = buscamodelo(this);
    if (chosen.codigo <= 0)
        return;
    showText(*box(row.modelCode), QString::number(chosen.codigo));
    showText(*box(row.modelDescription), chosen.descricao);
}

void Tfrmimpressoras::testPrinter(const printers::PrinterRow& row)
{
    const QString printer = box(row.box)->text();
    const PrintOutcome outcome =
        row.print == printers::TestPrint::Page
            ? printTestPageWaiting(printer, QString::fromUtf8(row.document))
            : printReceiptTestWaiting(printer, receiptModel(wholeNumber(box(row.modelCode)->text())));
    // A refused test beeps; a printed one is only told.
    if (outcome.accepted)
        ui().alerta(outcome.message, 0);
    else
        say(outcome.message);
}

} // namespace zop::screens
