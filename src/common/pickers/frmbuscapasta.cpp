#include "frmbuscapasta.h"

#include "ui_frmbuscapasta.h"

#include <QFileSystemModel>
#include <QKeyEvent>

Tfrmbuscapasta::Tfrmbuscapasta(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::Tfrmbuscapasta>()), model_(new QFileSystemModel(this))
{
    ui_->setupUi(this);
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setRootPath(QString());
    ui_->selecao->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        ui_->selecao->hideColumn(column);
    connect(ui_->btok, &QPushButton::clicked, this, &Tfrmbuscapasta::btokClick);
    connect(ui_->btcancela, &QPushButton::clicked, this, &Tfrmbuscapasta::btcancelaClick);
    setFixedSize(size());
}

Tfrmbuscapasta::~Tfrmbuscapasta() = default;

QTreeView* Tfrmbuscapasta::selecao() const { return ui_->selecao; }
QPushButton* Tfrmbuscapasta::btok() const { return ui_->btok; }
QPushButton* Tfrmbuscapasta::btcancela() const { return ui_->btcancela; }

QString Tfrmbuscapasta::selectedFolder() const
{
    const QModelIndex index = ui_->selecao->currentIndex();
    return index.isValid() ? QDir::toNativeSeparators(model_->filePath(index)) : QString();
}

void Tfrmbuscapasta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (pasta_selecionada.isEmpty())
        return;
    const QModelIndex index = model_->index(QDir::fromNativeSeparators(pasta_selecionada));
    if (!index.isValid())
        return;
    ui_->selecao->setCurrentIndex(index);
    ui_->selecao->scrollTo(index);
}

void Tfrmbuscapasta::keyPressEvent(QKeyEvent* event)
{
    // Esc is the key the cancel button names, not the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui_->btcancela->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrmbuscapasta::btokClick()
{
    const QString folder = selectedFolder();
    if (!folder.isEmpty())
        pasta_selecionada = folder;
    accept();
}

void Tfrmbuscapasta::btcancelaClick()
{
    pasta_selecionada.clear();
    reject();
}
