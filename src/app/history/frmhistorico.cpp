/*
 * Lists recorded setting changes and narrows them by the filter boxes. The whole history is read
 * once, when the window is built, and stays in memory; a change in a filter box runs
 * applyFilter(), which picks the matching entries again and rebuilds the table without going back
 * to the database. The choice lists and the starting period are drawn from that same history, so
 * they offer only values that occur in it.
 */
#include "frmhistorico.h"

#include "common/uiservices.h"
#include "data/dm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace zop {

namespace {

const QString everything = QStringLiteral("(todos)");

QComboBox* choiceList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

// The set has already sorted the values and dropped duplicates. The entry for everything must stay
// first, because chosen() knows it by its index.
void fill(QComboBox& list, const std::set<QString>& values)
{
    list.clear();
    list.addItem(everything);
    for (const QString& v : values)
        list.addItem(v);
}

// Gives an empty string for the first entry and also for a list with no selection. The index is
// tested and not the text, so a stored value that reads the same as the first entry can still be
// chosen.
QString chosen(const QComboBox& list)
{
    return list.currentIndex() > 0 ? list.currentText() : QString();
}

} // namespace

Tfrmhistorico::Tfrmhistorico(db::Database& terminal, db::Database* shop, QWidget* parent)
    : QDialog(parent),
      all_(history::allChanges(terminal, shop)),
      cbtela_(choiceList(this, "cbtela")),
      cbcampo_(choiceList(this, "cbcampo")),
      cboperador_(choiceList(this, "cboperador")),
      dtinicio_(dateBox(this, "dtinicio")),
      dtfim_(dateBox(this, "dtfim")),
      edtbusca_(new QLineEdit(this)),
      grade_(new QTableView(this)),
      model_(new QStandardItemModel(this)),
      lbtotal_(new QLabel(this)),
      btvolta_(new QPushButton(QStringLiteral("ESC - Fechar"), this))
{
    setObjectName(QStringLiteral("frmhistorico"));
    setWindowTitle(QStringLiteral("Histórico de alterações"));
    edtbusca_->setObjectName(QStringLiteral("edtbusca"));
    edtbusca_->setClearButtonEnabled(true);
    grade_->setObjectName(QStringLiteral("grade"));
    lbtotal_->setObjectName(QStringLiteral("lbtotal"));
    btvolta_->setObjectName(QStringLiteral("btvolta"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in the search box
    // would then close the window.
    btvolta_->setAutoDefault(false);

    auto* filters = new QFormLayout;
    filters->addRow(QStringLiteral("Tela"), cbtela_);
    filters->addRow(QStringLiteral("Campo"), cbcampo_);
    filters->addRow(QStringLiteral("Operador"), cboperador_);
    auto* period = new QHBoxLayout;
    period->addWidget(dtinicio_);
    period->addWidget(new QLabel(QStringLiteral("até"), this));
    period->addWidget(dtfim_);
    period->addStretch();
    filters->addRow(QStringLiteral("Período de"), period);
    filters->addRow(QStringLiteral("Buscar"), edtbusca_);

    grade_->setModel(model_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setWordWrap(false);
    grade_->verticalHeader()->hide();
    // Rows follow the font: a font height of 16 gives rows of 22 pixels.
    grade_->verticalHeader()->setDefaultSectionSize(grade_->fontMetrics().height() + 6);
    grade_->horizontalHeader()->setStretchLastSection(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbtotal_);
    bottom->addStretch();
    bottom->addWidget(btvolta_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grade_, 1);
    layout->addLayout(bottom);
    resize(1000, 560);

    // Filled before the signals are connected; otherwise each list and date set here would run
    // applyFilter() on half-filled boxes. The single call further down then does the first
    // listing.
    fillChoices();
    for (QComboBox* list : {cbtela_, cbcampo_, cboperador_})
        connect(list, &QComboBox::currentIndexChanged, this, &Tfrmhistorico::applyFilter);
    connect(dtinicio_, &QDateEdit::dateChanged, this, &Tfrmhistorico::applyFilter);
    connect(dtfim_, &QDateEdit::dateChanged, this, &Tfrmhistorico::applyFilter);
    connect(edtbusca_, &QLineEdit::textChanged, this, &Tfrmhistorico::applyFilter);
    connect(btvolta_, &QPushButton::clicked, this, &QDialog::reject);
    applyFilter();
    edtbusca_->setFocus();
}

void Tfrmhistorico::fillChoices()
{
    std::set<QString> screens, captions, operators;
    // Both ends start at today and only move outward. Changes from 40 and 12 days ago give a
    // period from 40 days ago to today; an empty history gives today alone.
    QDate first = QDate::currentDate();
    QDate last = QDate::currentDate();
    for (const history::Change& c : all_) {
        screens.insert(c.screen);
        captions.insert(c.caption);
        operators.insert(c.operatorCode);
        // The day is taken in local time, so a change made near midnight counts for the day the
        // operator saw on the clock.
        const QDate day = c.when.toLocalTime().date();
        first = std::min(first, day);
        last = std::max(last, day);
    }
    fill(*cbtela_, screens);
    fill(*cbcampo_, captions);
    fill(*cboperador_, operators);
    // The whole history at first.
    dtinicio_->setDate(first);
    dtfim_->setDate(last);
}

history::Filter Tfrmhistorico::filter() const
{
    // The values are given by position, so their order must match the fields of history::Filter.
    // Spaces around the search text are dropped, and a text of spaces alone becomes empty.
    return {chosen(*cbtela_), chosen(*cbcampo_), chosen(*cboperador_), dtinicio_->date(), dtfim_->date(),
            edtbusca_->text().trimmed()};
}

// Starts from all_ each time and not from the last result, so loosening a filter brings entries
// back. shown_ keeps the order of all_, and row n of the table is shown_[n] as built here.
void Tfrmhistorico::applyFilter()
{
    const history::Filter f = filter();
    shown_.clear();
    for (const history::Change& c : all_)
        if (history::matches(c, f))
            shown_.push_back(c);
    // clear() removes the header labels along with the rows, so they have to be set again each
    // time.
    model_->clear();
    model_->setHorizontalHeaderLabels(history::headers());
    for (const history::Change& c : shown_) {
        QList<QStandardItem*> row;
        for (const QString& text : history::rowTexts(c, history::TimeForm::Screen)) {
            // Stored texts are shown as they are, never as markup.
            auto* item = new QStandardItem(text);
            item->setToolTip(text.toHtmlEscaped());
            row << item;
        }
        // The model takes ownership of the items and deletes them at the next clear().
        model_->appendRow(row);
    }
    // Widths are fitted to the rows now listed, so they can change with the filter.
    grade_->resizeColumnsToContents();
    // Only a count of exactly 1 takes the singular; an empty list reads "0 alterações".
    lbtotal_->setText(shown_.size() == 1 ? QStringLiteral("1 alteração")
                                         : QStringLiteral("%1 alterações").arg(shown_.size()));
}

void Tfrmhistorico::keyPressEvent(QKeyEvent* event)
{
    // Esc closes, as its button says; Enter does not press it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // QDialog turns Esc into reject(), the same slot the close button is connected to.
    QDialog::keyPressEvent(event);
}

void openHistory(QWidget* parent)
{
    Tdm& data = dm();
    // A shop database that is not open is passed as nullptr. The window lives on the stack, so it
    // is gone, with its copy of the history, when this function returns.
    Tfrmhistorico window(data.dbdados, data.dbdadosbd.isOpen() ? &data.dbdadosbd : nullptr, parent);
    ui().execModal(window);
}

} // namespace zop
