#include "frmconfetq.h"

#include "ui_frmconfetq.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "data/memoryrecord.h"
#include "frmedtitemetq.h"
#include "labelbindings.h"
#include "labelcodes.h"
#include "labelfeed.h"
#include "labelsize.h"
#include "common/labelpreview/labelmodel.h"
#include "screens/framework/grid.h"
#include "screens/framework/keys.h"
#include "screens/framework/radiogroup.h"

#include <QSet>

namespace zop::screens {

namespace {

const QString noDescription = QStringLiteral("Falta dados para salvar a etiqueta !!");
const QString confirmLayoutDelete = QStringLiteral("A etiqueta selecionada será excluída ?!");
const QString noLayoutToDelete = QStringLiteral("Não existe nenhuma etiqueta para apagar !");
const QString layoutDeletedElsewhere = QStringLiteral("Esta etiqueta foi excluída por outro terminal !");
const QString layoutNotSaved = QStringLiteral("Salve a etiqueta antes de incluir itens !");
const QString noElement = QStringLiteral("Não existe nenhum item para alterar !");
const QString confirmElementDelete = QStringLiteral("Deseja apagar o item selecionado ?!");

// A new layout got a code that elements of a deleted layout still carry.
struct CodeTaken {
    qint64 code;
};

// Keys of a read-only grid that press the buttons beside it.
struct GridKeys {
    QAbstractButton* enter;
    QAbstractButton* esc;
    QAbstractButton* insert;
    QAbstractButton* del;
};

void attachGridKeys(QAbstractItemView& grid, const GridKeys& buttons, std::function<void()> onEnter = {})
{
    KeyRules keys;
    keys.highlight = true;
    auto press = [](QAbstractButton* b) { return [b] { b->click(); }; };
    keys.functionKeys = {{Qt::Key_Return, press(buttons.enter)}, {Qt::Key_Enter, press(buttons.enter)},
                         {Qt::Key_Escape, press(buttons.esc)},   {Qt::Key_Insert, press(buttons.insert)},
                         {Qt::Key_Delete, press(buttons.del)}};
    if (onEnter)
        keys.onEnter.push_back(std::move(onEnter));
    attachKeys(grid, keys);
    QObject::connect(&grid, &QAbstractItemView::doubleClicked, buttons.enter, [b = buttons.enter] { b->click(); });
}

} // namespace

Tfrmconfetq::Tfrmconfetq(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfetq>()),
      layouts_(dm().tbletiquetas),
      layout_(bind(layouts_, labels::layoutSettings))
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->pgcetiqueta->setCurrentWidget(ui_->tslista);
    // The elements panel keeps its room while a new layout hides it, so no
    // button of the edit page moves between new and change.
    QSizePolicy panel = ui_->pnetqitens->sizePolicy();
    panel.setRetainSizeWhenHidden(true);
    ui_->pnetqitens->setSizePolicy(panel);

    new Grid(*ui_->DBGridetiquetas, dm().tbletiquetas, {{"codigo", QStringLiteral("Código")},
                                                        {"descricao", QStringLiteral("Descrição")}});
    new Grid(*ui_->dbgridetqitens, dm().tbletiq1,
             {{"desc_operacao", QStringLiteral("Tipo de dado")},
              {"desc_fonte", QStringLiteral("Fonte de dados")},
              {"dado_nome_campo", QStringLiteral("Nome do Campo")},
              {"Horizontal", QStringLiteral("Pos.Horizontal")},
              {"Vertical", QStringLiteral("Pos.Vertical")},
              {"dado_campo", QStringLiteral("Campo")}});

    attachGridKeys(*ui_->DBGridetiquetas,
                   {ui_->btalteraetiqueta, ui_->btvolta, ui_->btnovaetiqueta, ui_->btapagaetiqueta},
                   [this] { nova_etiqueta_ = false; });
    attachGridKeys(*ui_->dbgridetqitens,
                   {ui_->btetq_alteraitem, ui_->btvolta_etiqueta, ui_->btetq_novoitem, ui_->btetq_apagaitem});

    // Esc in a box of the edit page leaves the page.
    attachBoundRows(ui_->btvolta_etiqueta);
    setFocusOrder(*this, labels::layoutFocusOrder);

    onClick(ui_->btnovaetiqueta, [this] { showEditPage(true); });
    onClick(ui_->btalteraetiqueta, [this] { showEditPage(false); });
    onClick(ui_->btapagaetiqueta, [this] { deleteLayout(); });
    onClick(ui_->btvolta, [this] { reject(); });
    onClick(ui_->btsalva_etiqueta, [this] { saveLayout(); });
    onClick(ui_->btvolta_etiqueta, [this] {
        if (mayDropChanges())
            showListPage();
    });
    addLeaveButton(ui_->btvolta);
    onClick(ui_->btetq_novoitem, [this] { newElement(); });
    onClick(ui_->btetq_alteraitem, [this] { changeElement(); });
    onClick(ui_->btetq_apagaitem, [this] { deleteElement(); });

    connect(ui_->pgcetiqueta, &QTabWidget::currentChanged, this, [this] {
        if (ui_->pgcetiqueta->currentWidget() == ui_->TabSheet32)
            guarded([this] { editPageShown(); });
    });
    // The preview frames the element the list stands on; a click on the
    // preview moves the list to the element drawn there.
    connect(&dm().tbletiq1, &db::RecordSet::scrolled, this,
            [this] { ui_->pvetiqueta->setHighlighted(dm().tbletiq1.recNo()); });
    connect(ui_->pvetiqueta, &labelpreview::LabelPreviewWidget::elementClicked, this,
            [](int element) { dm().tbletiq1.moveTo(element); });

    watchLabelSize();
    setFixedSize(sizeHint());
}

Tfrmconfetq::~Tfrmconfetq() = default;

// A size beyond what label printers print is told beside the boxes as it
// is typed; it is stored as typed all the same.
void Tfrmconfetq::watchLabelSize()
{
    QLabel* hint = ui_->lbavisoetq_tamanho;
    // Two lines kept for the hint, so that nothing below moves when it shows.
    hint->setMinimumHeight(2 * hint->fontMetrics().lineSpacing());
    auto update = [this, hint] {
        labelpreview::LabelLayout units;
        units.ETQ_Unidade = checkedPosition(ui_->rgetq_unidade);
        units.ETQ_DPI = checkedPosition(ui_->rgetq_resolucao);
        hint->setText(labels::labelSizeProblem(ui_->edtetq_largura->text().toLongLong(),
                                               ui_->edtetq_altura->text().toLongLong(),
                                               labelpreview::millimetresPerUnit(units)));
    };
    for (QLineEdit* box : {ui_->edtetq_largura, ui_->edtetq_altura})
        connect(box, &QLineEdit::textChanged, this, update);
    for (QWidget* group : {ui_->rgetq_unidade, ui_->rgetq_resolucao})
        for (QAbstractButton* button : radioButtons(group))
            connect(button, &QAbstractButton::toggled, this, update);
}

void Tfrmconfetq::load()
{
    for (db::TableDataset* table : {&dm().tbletiquetas, &dm().tbletiq1, &dm().tbletiq2}) {
        table->close();
        table->open();
    }
    ui_->DBGridetiquetas->setFocus();
}

QVariant Tfrmconfetq::currentLayoutCode() const
{
    const auto& layouts = dm().tbletiquetas;
    return layouts.isOpen() && !layouts.isEmpty() ? layouts.fieldValue(QStringLiteral("codigo")) : QVariant();
}

void Tfrmconfetq::showEditPage(bool nova)
{
    nova_etiqueta_ = nova;
    if (ui_->pgcetiqueta->currentWidget() == ui_->TabSheet32)
        editPageShown();
    else
        ui_->pgcetiqueta->setCurrentWidget(ui_->TabSheet32);
}

void Tfrmconfetq::showListPage()
{
    ui_->pgcetiqueta->setCurrentWidget(ui_->tslista);
    ui_->DBGridetiquetas->setFocus();
}

void Tfrmconfetq::editPageShown()
{
    dm().tbletiq1.close();
    dm().tbletiq1.open();
    if (nova_etiqueta_)
        layout_.load(labels::recordOf(layouts_.table(), labels::newLayout));
    else
        layout_.load();
    ui_->pnetqitens->setVisible(!nova_etiqueta_);
    refreshPreview();
    ui_->edtdescricao_etiqueta->setFocus();
}

void Tfrmconfetq::saveLayout()
{
    if (ui_->edtdescricao_etiqueta->text().isEmpty()) {
        say(noDescription);
        return;
    }
    const QVariant code = currentLayoutCode();
    if (!nova_etiqueta_ && code.isValid() && !labels::layoutStored(code)) {
        layoutGone();
        return;
    }
    if (nova_etiqueta_) {
        appendLayout();
    } else {
        layouts_.setAppending(false);
        saveAll();
    }
    // Saved, the layout is changed by the next save rather than added again.
    nova_etiqueta_ = false;
    layout_.load();
    ui_->pnetqitens->show();
    refreshPreview();
    ui_->dbgridetqitens->setFocus();
}

// Elements of a deleted layout stay in etiq1 with its code, so a new layout
// must not receive that code: it would show them as its own. An engine that
// never hands a code out twice gives another one when asked again; one that
// hands out the next after the highest gives the same again, and then the
// layout takes a code past every one in use.
void Tfrmconfetq::appendLayout()
{
    layouts_.setAppending(true);
    QSet<qint64> tried;
    for (;;) {
        try {
            saveAll(&dm().dbdadosbd, [this] {
                const QVariant code = currentLayoutCode();
                if (labels::elementsCarry(code))
                    throw CodeTaken{code.toLongLong()};
            });
            return;
        } catch (const CodeTaken& taken) {
            if (tried.contains(taken.code))
                break;
            tried.insert(taken.code);
        }
    }
    saveAll(&dm().dbdadosbd, [this] {
        const qint64 free = labels::codeAboveAllInUse();
        labels::renumberLayout(currentLayoutCode(), free);
        dm().tbletiquetas.open();
        dm().tbletiquetas.locate(QStringLiteral("codigo"), free);
    });
}

void Tfrmconfetq::deleteLayout()
{
    const QVariant code = currentLayoutCode();
    if (!code.isValid()) {
        say(noLayoutToDelete);
        return;
    }
    // The layout the list stands on now is the one deleted, whatever the
    // list shows after the question.
    const int position = dm().tbletiquetas.recNo();
    if (!ask(confirmLayoutDelete))
        return;
    // Its elements stay in etiq1: other programs of the suite may read them.
    const int deleted = runStatement(dm().qru, QStringLiteral("delete from etiquetas where codigo = ?"), {code});
    reloadLayouts(position);
    if (deleted == 0)
        say(layoutDeletedElsewhere);
}

void Tfrmconfetq::reloadLayouts(int position)
{
    auto& layouts = dm().tbletiquetas;
    layouts.close();
    layouts.open();
    layouts.moveTo(std::min(position, layouts.recordCount() - 1));
}

void Tfrmconfetq::layoutGone()
{
    say(layoutDeletedElsewhere);
    reloadLayouts(0);
    showListPage();
}

namespace {

// Whether the element list stands on an element; says so when it does not.
bool standsOnElement()
{
    const auto& elements = dm().tbletiq1;
    if (elements.isOpen() && !elements.isEmpty() && !elements.fieldText(QStringLiteral("numero")).isEmpty())
        return true;
    say(noElement);
    return false;
}

} // namespace

void Tfrmconfetq::newElement()
{
    openElementEditor(true);
}

void Tfrmconfetq::changeElement()
{
    if (!standsOnElement())
        return;
    openElementEditor(false);
}

void Tfrmconfetq::deleteElement()
{
    if (!standsOnElement())
        return;
    if (!ask(confirmElementDelete))
        return;
    dm().tbletiq1.remove();
    refreshPreview();
}

void Tfrmconfetq::openElementEditor(bool novo)
{
    if (!currentLayoutCode().isValid()) {
        say(layoutNotSaved);
        return;
    }
    Tfrmedtitemetq editor(novo ? Tfrmedtitemetq::Mode::New : Tfrmedtitemetq::Mode::Change, this);
    const int result = ui().execModal(editor);
    // The list is read again only when the editor stored something.
    if (result == QDialog::Accepted)
        reloadElements();
    else if (result == Tfrmedtitemetq::LayoutGone)
        layoutGone();
}

void Tfrmconfetq::reloadElements()
{
    dm().tbletiq1.refresh();
    refreshPreview();
}

void Tfrmconfetq::refreshPreview()
{
    const auto& layouts = dm().tbletiquetas;
    const auto& elements = dm().tbletiq1;
    ui_->pvetiqueta->setLayout(layouts.isOpen() ? labels::previewLayout(layouts) : labelpreview::LabelLayout{});
    ui_->pvetiqueta->setElements(elements.isOpen() ? labels::previewElements(elements)
                                                   : QList<labelpreview::LabelElement>{});
    ui_->pvetiqueta->setHighlighted(elements.recNo());
}

} // namespace zop::screens
