/*
 * Dialog that exports this terminal's settings to a file, or imports a file after showing what
 * would change. compare() builds import_ from the file and passphrase, showComparison() turns its
 * changes into a tree with tick boxes, and apply() passes chosen() to the import so that the ticks
 * decide what is written. The tree and import_ belong together: editing the file or passphrase
 * discards both and disables the import button until the next comparison. Export uses the same two
 * boxes but does not touch the comparison.
 */
#include "frmcopiaterminal.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "terminaltransfer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zop::screens::transfer {

namespace {

const QString fileFilter = QStringLiteral("Configuração de terminal (JSON)|*.json");
const QString identityNote = QStringLiteral(" (identifica este terminal)");
// Each row keeps its change key under this role, so chosen() finds it without relying on the
// captions shown.
constexpr int keyRole = Qt::UserRole;

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, so Enter in a text box could otherwise press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

// showComparison() stores this key and apply() looks it up, so both must build it here.
QString changeKey(const Change& c)
{
    return valueKey(c.field);
}

} // namespace

Tfrmcopiaterminal::Tfrmcopiaterminal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcopiaterminal"));
    setWindowTitle(QStringLiteral("Copiar configuração do terminal"));
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(QStringLiteral("Exporte a configuração deste terminal para um arquivo, ou importe a de "
                                            "outro terminal: antes de gravar, a importação mostra o que muda."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    edtarquivo_ = new QLineEdit(this);
    edtarquivo_->setObjectName(QStringLiteral("edtarquivo"));
    auto* btbusca = new QToolButton(this);
    btbusca->setObjectName(QStringLiteral("btbuscaarquivo"));
    btbusca->setText(QStringLiteral("..."));
    fileRow->addWidget(edtarquivo_);
    fileRow->addWidget(btbusca);
    auto* lbarquivo = new QLabel(QStringLiteral("&Arquivo"), this);
    lbarquivo->setBuddy(edtarquivo_);
    form->addRow(lbarquivo, fileRow);
    edtsenha_ = new QLineEdit(this);
    edtsenha_->setObjectName(QStringLiteral("edtsenha"));
    edtsenha_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Senha do arquivo (para os segredos)"), edtsenha_);
    edtconfirmasenha_ = new QLineEdit(this);
    edtconfirmasenha_->setObjectName(QStringLiteral("edtconfirmasenha"));
    edtconfirmasenha_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Confirme a senha (ao exportar)"), edtconfirmasenha_);
    layout->addLayout(form);

    auto* hint = new QLabel(QStringLiteral("Sem senha, os segredos (senhas, chaves e tokens) ficam fora do arquivo."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    trvcomparacao_ = new QTreeWidget(this);
    trvcomparacao_->setObjectName(QStringLiteral("trvcomparacao"));
    trvcomparacao_->setHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Atual"), QStringLiteral("Importado")});
    trvcomparacao_->header()->setSectionResizeMode(QHeaderView::Interactive);
    trvcomparacao_->setColumnWidth(CaptionColumn, 300);
    trvcomparacao_->setColumnWidth(CurrentColumn, 200);
    trvcomparacao_->setMinimumSize(760, 300);
    layout->addWidget(trvcomparacao_, 1);

    lbavisos_ = new QLabel(this);
    lbavisos_->setObjectName(QStringLiteral("lbavisos"));
    lbavisos_->setWordWrap(true);
    // The notes include text taken from the imported file; as plain text, any markup in it is
    // shown literally.
    lbavisos_->setTextFormat(Qt::PlainText);
    layout->addWidget(lbavisos_);

    auto* buttons = new QHBoxLayout;
    QPushButton* btexportar = button(this, "btexportar", QStringLiteral("&Exportar"));
    QPushButton* btcomparar = button(this, "btcomparar", QStringLiteral("C&omparar para importar"));
    btaplicar_ = button(this, "btaplicar", QStringLiteral("&Importar o que está marcado"));
    // Stays disabled until a comparison has found at least one change.
    btaplicar_->setEnabled(false);
    QPushButton* btvolta = button(this, "btvolta", QStringLiteral("ESC - Voltar"));
    buttons->addWidget(btexportar);
    buttons->addWidget(btcomparar);
    buttons->addWidget(btaplicar_);
    buttons->addStretch();
    buttons->addWidget(btvolta);
    layout->addLayout(buttons);

    onClick(btbusca, [this] { chooseFile(); });
    onClick(btexportar, [this] { exportFile(); });
    onClick(btcomparar, [this] { compare(); });
    onClick(btaplicar_, [this] { apply(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // A new file or passphrase makes the comparison shown stale.
    for (QLineEdit* e : {edtarquivo_, edtsenha_})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // The confirmation box is not connected to this, because only exporting reads it.
            import_.reset();
            trvcomparacao_->clear();
            btaplicar_->setEnabled(false);
        });
}

// Defined here, where terminaltransfer.h is included, since deleting the object held by import_
// needs its complete type.
Tfrmcopiaterminal::~Tfrmcopiaterminal() = default;

void Tfrmcopiaterminal::chooseFile()
{
    const QString chosen = ui().chooseFile(edtarquivo_->text(), fileFilter);
    if (!chosen.isEmpty()) {
        edtarquivo_->setText(chosen);
        // setText does not emit textEdited, so it is emitted by hand; otherwise a comparison of
        // the previous file would stay on show and could still be applied.
        emit edtarquivo_->textEdited(chosen);
    }
}

void Tfrmcopiaterminal::exportFile()
{
    const QString file = edtarquivo_->text().trimmed();
    if (file.isEmpty()) {
        say(QStringLiteral("Informe o arquivo !"));
        return;
    }
    // Two empty boxes are equal and pass, which gives an export without the secrets.
    if (edtsenha_->text() != edtconfirmasenha_->text()) {
        say(QStringLiteral("A senha e a confirmação não conferem !"));
        return;
    }
    const QStringList notes = exportTerminal(file, edtsenha_->text());
    QString message = QStringLiteral("Configuração exportada para %1").arg(file);
    message += edtsenha_->text().isEmpty() ? QStringLiteral(", sem os segredos.") : QStringLiteral(", com os segredos cifrados.");
    if (!notes.isEmpty())
        message += QStringLiteral(" Ficaram fora: %1.").arg(notes.join(QStringLiteral("; ")));
    say(message);
}

void Tfrmcopiaterminal::compare()
{
    // The old comparison goes first, so that if the file is missing or building the import throws,
    // nothing stale can be applied.
    import_.reset();
    trvcomparacao_->clear();
    btaplicar_->setEnabled(false);
    lbavisos_->clear();
    const QString file = edtarquivo_->text().trimmed();
    if (file.isEmpty()) {
        say(QStringLiteral("Informe o arquivo !"));
        return;
    }
    import_ = std::make_unique<TerminalImport>(file, edtsenha_->text());
    showComparison();
}

void Tfrmcopiaterminal::showComparison()
{
    QStringList notes;
    notes << QStringLiteral("Arquivo da versão %1, exportado em %2.").arg(import_->programVersion(), import_->exportedAt());
    if (!import_->unknownFields().isEmpty())
        notes << QStringLiteral("Campos que esta versão não conhece, ignorados: %1.")
                     .arg(import_->unknownFields().join(QStringLiteral(", ")));
    if (!import_->notes().isEmpty())
        notes << QStringLiteral("Não lidos neste terminal, ficam como estão: %1.")
                     .arg(import_->notes().join(QStringLiteral("; ")));
    if (import_->changes().empty())
        notes << QStringLiteral("Nada a importar: este terminal já tem os valores do arquivo.");
    lbavisos_->setText(notes.join(QLatin1Char('\n')));

    QHash<QString, QTreeWidgetItem*> screens;
    for (const Change& c : import_->changes()) {
        // This is a reference into the hash: a screen met for the first time gets a null entry,
        // and the assignment below stores its new item there for later changes.
        QTreeWidgetItem*& screen = screens[c.field.screen];
        if (!screen) {
            screen = new QTreeWidgetItem(trvcomparacao_, {c.field.screen});
            // No automatic tristate is set, so ticking a screen does not tick its identity rows,
            // nor the reverse.
            screen->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            screen->setCheckState(CaptionColumn, Qt::Unchecked);
            screen->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(screen, {c.field.caption + (c.field.identity ? identityNote : QString()),
                                                 c.currentText, c.importedText});
        row->setData(CaptionColumn, keyRole, changeKey(c));
        row->setToolTip(CaptionColumn, valueKey(c.field));
        // Only identity rows get a box of their own, unticked at first. With two ordinary changes
        // and one identity change, the screen starts ticked and two fields would be written; a
        // screen with identity changes alone starts unticked and needs both ticks.
        if (c.field.identity) {
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            row->setCheckState(CaptionColumn, Qt::Unchecked);
        } else {
            row->setFlags(Qt::ItemIsEnabled);
            // A screen with something beyond this terminal's identity is ticked.
            screen->setCheckState(CaptionColumn, Qt::Checked);
        }
    }
    btaplicar_->setEnabled(!import_->changes().empty());
}

// A change is chosen when its screen is ticked and its own row, if it has a box, is ticked too. An
// unknown screen or key gives false, so it is not written.
bool Tfrmcopiaterminal::chosen(const QString& screen, const QString& key) const
{
    for (int i = 0; i < trvcomparacao_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = trvcomparacao_->topLevelItem(i);
        if (top->text(CaptionColumn) != screen)
            continue;
        if (top->checkState(CaptionColumn) != Qt::Checked)
            return false;
        for (int j = 0; j < top->childCount(); ++j) {
            const QTreeWidgetItem* row = top->child(j);
            if (row->data(CaptionColumn, keyRole).toString() == key)
                return !(row->flags() & Qt::ItemIsUserCheckable) || row->checkState(CaptionColumn) == Qt::Checked;
        }
    }
    return false;
}

void Tfrmcopiaterminal::apply()
{
    if (!import_)
        return;
    // The callback reads the ticks from the tree, so the tree may be cleared only afterwards. The
    // result is held by value and outlives import_. If apply throws, the comparison and its ticks
    // remain as they were.
    const std::vector<Change> written =
        import_->apply([this](const Change& c) { return chosen(c.field.screen, changeKey(c)); });
    import_.reset();
    trvcomparacao_->clear();
    btaplicar_->setEnabled(false);
    lbavisos_->clear();
    say(written.empty() ? QStringLiteral("Nada foi marcado: nada foi gravado.")
                        : QStringLiteral("Configuração importada: %1 campos gravados.").arg(written.size()));
    // With nothing written the dialog stays open, but a new comparison is needed before importing.
    if (!written.empty())
        accept();
}

void openTerminalCopy(QWidget* parent)
{
    Tfrmcopiaterminal dialog(parent);
    ui().execModal(dialog);
}

} // namespace zop::screens::transfer
