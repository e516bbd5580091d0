#include "frmbuscapasta.h"

#include "ui_frmbuscapasta.h"

#include "common/uiservices.h"

#include <QFileSystemModel>
#include <QInputDialog>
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
    connect(ui_->btnovapasta, &QPushButton::clicked, this, &Tfrmbuscapasta::btnovapastaClick);
    setFixedSize(size());
}

Tfrmbuscapasta::~Tfrmbuscapasta() = default;

QTreeView* Tfrmbuscapasta::selecao() const { return ui_->selecao; }
QPushButton* Tfrmbuscapasta::btok() const { return ui_->btok; }
QPushButton* Tfrmbuscapasta::btcancela() const { return ui_->btcancela; }
QPushButton* Tfrmbuscapasta::btnovapasta() const { return ui_->btnovapasta; }

QString Tfrmbuscapasta::selectedFolder() const
{
    const QModelIndex index = ui_->selecao->currentIndex();
    return index.isValid() ? QDir::toNativeSeparators(model_->filePath(index)) : QString();
}

void Tfrmbuscapasta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A new shop's data folder usually does not exist yet: the tree opens on
    // the part that does, and "Nova pasta" proposes the next part's name.
    proposedName_.clear();
    QString folder = pasta_selecionada.trimmed().isEmpty()
        ? QDir::homePath()
        : QFileInfo(QDir::fromNativeSeparators(pasta_selecionada)).absoluteFilePath();
    while (!QFileInfo(folder).isDir()) {
        const QFileInfo missing(folder);
        const QString parent = missing.absolutePath();
        if (parent == folder) {
            folder = QDir::homePath();
            proposedName_.clear();
            break;
        }
        proposedName_ = missing.fileName();
        folder = parent;
    }
    openOn(folder);
}

void Tfrmbuscapasta::openOn(const QString& folder)
{
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    ui_->selecao->setCurrentIndex(index);
    ui_->selecao->expand(index);
    ui_->selecao->scrollTo(index);
}

void Tfrmbuscapasta::btnovapastaClick()
{
    QModelIndex parent = ui_->selecao->currentIndex();
    if (!parent.isValid())
        parent = model_->index(QDir::homePath());
    const QString where = QDir::toNativeSeparators(model_->filePath(parent));
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Nova pasta"));
    ask.setLabelText(QStringLiteral("Nome da pasta nova em %1:").arg(where));
    ask.setTextValue(proposedName_.isEmpty() ? QStringLiteral("Nova pasta") : proposedName_);
    ask.setOkButtonText(QStringLiteral("&OK"));
    ask.setCancelButtonText(QStringLiteral("ESC - Cancelar"));
    if (zop::ui().execModal(ask) != QDialog::Accepted)
        return;
    const QString name = ask.textValue().trimmed();
    if (name.isEmpty())
        return;
    // One folder, inside the selected one: no path in the name.
    const QModelIndex made = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        ? QModelIndex()
        : model_->mkdir(parent, name);
    if (!made.isValid()) {
        zop::ui().beep();
        zop::ui().alerta(QStringLiteral("Não foi possível criar a pasta \"%1\" em %2 !").arg(name, where), 0);
        return;
    }
    proposedName_.clear();
    openOn(model_->filePath(made));
    ui_->selecao->setFocus();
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
