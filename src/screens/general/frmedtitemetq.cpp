#include "frmedtitemetq.h"

#include "ui_frmedtitemetq.h"

#include "common/errors.h"
#include "common/guarded.h"
#include "common/texts.h"
#include "data/dm.h"
#include "data/memoryrecord.h"
#include "labelbindings.h"
#include "labelcodes.h"
#include "labelfeed.h"
#include "screens/framework/controls.h"
#include "screens/framework/keys.h"

#include <QButtonGroup>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace zop::screens {

namespace {

// "007 PRECO": the code with at least three digits, a blank, the caption.
// Codes above 999 keep all their digits, so the line still names its entry.
QString catalogueLine(const QString& codigo, const QString& descricao)
{
    const qint64 code = (QStringLiteral("0") + codigo).toLongLong();
    const QString digits = QString::number(code);
    return zerosesquerda(code, std::max(3, int(digits.size()))) + QLatin1Char(' ') + descricao;
}

// Runs an action whenever the operator changes a control of the tables.
void onEveryChange(QWidget& form, const std::vector<const Binder*>& binders, const std::function<void()>& action)
{
    for (const Binder* binder : binders)
        for (const Binding& b : binder->bindings()) {
            QObject* c = form.findChild<QWidget*>(QLatin1String(b.control));
            if (auto* edit = qobject_cast<QLineEdit*>(c)) {
                QObject::connect(edit, &QLineEdit::textChanged, &form, action);
            } else if (auto* list = qobject_cast<QComboBox*>(c)) {
                QObject::connect(list, &QComboBox::currentIndexChanged, &form, action);
                QObject::connect(list, &QComboBox::editTextChanged, &form, action);
            } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
                QObject::connect(check, &QCheckBox::toggled, &form, action);
            } else if (c) {
                for (QAbstractButton* button : radioButtons(c))
                    QObject::connect(button, &QAbstractButton::toggled, &form, action);
            }
        }
}

} // namespace

Tfrmedtitemetq::Tfrmedtitemetq(QWidget* parent) : Tfrmedtitemetq(Mode::New, parent) {}

Tfrmedtitemetq::Tfrmedtitemetq(Mode mode, QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmedtitemetq>()),
      mode_(mode),
      elements_(dm().tbletiq1),
      element_(bind(elements_, labels::elementSettings)),
      field_(bind(elements_, labels::elementField)),
      firstFieldLine_(mode == Mode::New ? 0 : -1)
{
    ui_->setupUi(this);
    // Left only by its two buttons, or Esc in its boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    attachBoundRows(ui_->btcancelar);
    setFocusOrder(*this, labels::elementFocusOrder);

    onClick(ui_->btsalvar, [this] { save(); });
    onClick(ui_->btcancelar, [this] {
        if (mayDropChanges())
            leave(QDialog::Rejected);
    });

    auto refreshNow = [this] {
        if (!loading_)
            guarded([this] { refresh(); });
    };
    for (QAbstractButton* kind : radioButtons(ui_->rgtipocomponente))
        connect(kind, &QAbstractButton::toggled, this, [refreshNow](bool on) {
            if (on)
                refreshNow();
        });
    connect(ui_->cbfonte_de_dados, &QComboBox::currentIndexChanged, this, refreshNow);
    connect(ui_->cbfonte_de_dados, &QComboBox::editTextChanged, this, refreshNow);
    onEveryChange(*this, binders(), [this] {
        if (!loading_)
            showPreview();
    });

    setFixedSize(sizeHint());
}

Tfrmedtitemetq::~Tfrmedtitemetq() = default;

void Tfrmedtitemetq::load()
{
    {
        loading_ = true;
        const auto loaded = qScopeGuard([this] { loading_ = false; });
        if (novo()) {
            element_.load(labels::recordOf(elements_.table(), labels::newElement));
            ui_->cbcampodados->clear();
        } else {
            element_.load();
            if (const int source = chosenEntry(*ui_->cbfonte_de_dados); source > 0)
                fillFieldList(source);
            field_.load();
        }
    }
    refresh();
    const int kind = checkedPosition(ui_->rgtipocomponente);
    if (kind >= 0)
        radioButtons(ui_->rgtipocomponente)[kind]->setFocus();
    else
        ui_->edtetq_px->setFocus();
}

void Tfrmedtitemetq::refresh()
{
    const int kind = checkedPosition(ui_->rgtipocomponente);
    if (kind >= 0 && kind < int(labels::kindPanels.size()))
        for (const char* panel : labels::kindPanels)
            findControl<QWidget>(*this, panel)->setVisible(qstrcmp(panel, labels::kindPanels[kind]) == 0);

    const int source = chosenEntry(*ui_->cbfonte_de_dados);
    const bool literal = source <= 0;
    if (!literal) {
        // The same line position in the new list, whatever entry it shows now.
        QComboBox& fields = *ui_->cbcampodados;
        const int line = fields.count() > 0 ? fields.currentIndex() : firstFieldLine_;
        const QSignalBlocker quiet(fields);
        fillFieldList(source);
        fields.setCurrentIndex(line < fields.count() ? line : -1);
    }
    ui_->pncampo->setVisible(!literal);
    ui_->pnliteral->setVisible(literal);
    showPreview();
}

void Tfrmedtitemetq::fillFieldList(int source)
{
    auto& catalogue = dm().tbletiq2;
    const QVariant at = catalogue.isOpen() && !catalogue.isEmpty() ? catalogue.fieldValue(QStringLiteral("codigo")) : QVariant();
    ui_->cbcampodados->clear();
    catalogue.close();
    catalogue.open();
    const QString wanted = QString::number(source);
    for (int i = 0; i < catalogue.recordCount(); ++i)
        if (catalogue.textAt(i, QStringLiteral("dado_fonte")) == wanted)
            ui_->cbcampodados->addItem(catalogueLine(catalogue.textAt(i, QStringLiteral("codigo")),
                                                     catalogue.textAt(i, QStringLiteral("descricao"))));
    if (at.isValid())
        catalogue.locate(QStringLiteral("codigo"), at);
}

void Tfrmedtitemetq::save()
{
    // A new element goes to the layout the list stands on, which must still
    // be stored: an element of a deleted layout would show in the next
    // layout given its code.
    if (novo()) {
        const auto& layouts = dm().tbletiquetas;
        const QVariant code = layouts.isOpen() && !layouts.isEmpty() ? layouts.fieldValue(QStringLiteral("codigo")) : QVariant();
        if (!labels::layoutStored(code)) {
            leave(LayoutGone);
            return;
        }
    }
    elements_.setAppending(novo());
    saveAll();
    leave(QDialog::Accepted);
}

void Tfrmedtitemetq::leave(int result)
{
    dm().tbletiq2.close();
    dm().tbletiq2.open();
    done(result);
}

void Tfrmedtitemetq::showPreview()
{
    std::vector<PendingValue> values;
    try {
        values = element_.collect();
        const auto field = field_.collect();
        values.insert(values.end(), field.begin(), field.end());
    } catch (const Error&) {
        return; // an unfinished value keeps the last drawing
    }
    db::MemoryRecord edited(elements_.table());
    for (const PendingValue& v : values)
        edited.setValue(v.field, v.value);
    const auto element = labels::previewElement([&edited](const QString& f) { return edited.fieldText(f); },
                                                labels::catalogueName(dm().tbletiq2, edited.asInteger(QStringLiteral("dado_campo"))));

    const auto& layouts = dm().tbletiquetas;
    const auto& stored = dm().tbletiq1;
    QList<labelpreview::LabelElement> elements = stored.isOpen() ? labels::previewElements(stored)
                                                                 : QList<labelpreview::LabelElement>{};
    int at = novo() ? -1 : stored.recNo();
    if (at < 0 || at >= elements.size()) {
        at = int(elements.size());
        elements << element;
    } else {
        elements[at] = element;
    }
    ui_->pvetiqueta->setLayout(layouts.isOpen() && !layouts.isEmpty() ? labels::previewLayout(layouts)
                                                                      : labelpreview::LabelLayout{});
    ui_->pvetiqueta->setElements(elements);
    ui_->pvetiqueta->setHighlighted(at);
}

} // namespace zop::screens
