#include "termfiles.h"

#include "screens/framework/controls.h"
#include "common/errors.h"
#include "common/outcome.h"
#include "common/textfiles.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "screens/framework/binding.h"
#include "termtextedit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace zop::screens {

namespace {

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

void refuse(const QString& why)
{
    say(why);
}

} // namespace

TermFiles::TermFiles(QWidget& form, const std::vector<terminal::TermText>& texts)
{
    boxes_.reserve(texts.size());
    for (const auto& t : texts) {
        Box box{t.fileName, findControl<TermTextEdit>(form, t.control), findControl<QLabel>(form, t.note),
                findControl<QPushButton>(form, t.retype)};
        QPalette p = box.note->palette();
        p.setColor(QPalette::WindowText, Qt::darkRed);
        box.note->setPalette(p);
        box.note->hide();
        box.retype->hide();
        boxes_.push_back(box);
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        QObject::connect(boxes_[i].retype, &QPushButton::clicked, boxes_[i].retype, [this, i] { retype(boxes_[i]); });
}

void TermFiles::load()
{
    reads_.reset(); // reads of an earlier load are given up: this one reads afresh
    const QString folder = pastadocumentos();
    std::vector<SharedTextRead> reads;
    for (const Box& box : boxes_)
        reads.emplace_back(folder, QLatin1String(box.fileName));
    if (!dm().remoteMode()) {
        // The data folder is read where the system database beside it is.
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            show(boxes_[i], reads[i].run());
        return;
    }
    if (boxes_.empty())
        return;
    const int bound = fileservice::oneBoundMs();
    std::vector<BoundedJobs<TextRead>::Job> jobs;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        showReading(boxes_[i]);
        jobs.push_back([read = reads[i], bound](const std::atomic<bool>& cancel) { return read.run(bound, &cancel); });
    }
    reads_ = std::make_unique<BoundedJobs<TextRead>>(
        std::move(jobs), bound,
        [hostName = reads.front().hostName(), bound](std::size_t) {
            return TextRead::failed(fileservice::givenUpReason(hostName, bound));
        },
        [this](std::size_t i, const TextRead& read) { show(boxes_[i], read); });
}

bool TermFiles::reading() const
{
    return reads_ && reads_->running();
}

void TermFiles::finishReading()
{
    if (reads_)
        reads_->waitUntilEnded();
}

void TermFiles::show(Box& box, const TextRead& read)
{
    const QString fileName = QLatin1String(box.fileName);
    if (!read.ok) {
        mark(box, QStringLiteral("Não foi possível ler %1: %2").arg(fileName, read.reason));
        return;
    }
    const QString text = plainFromLines(read.text);
    if (!fitsTermBox(text)) {
        mark(box, QStringLiteral("%1 tem %2 caracteres, mais do que se edita aqui (%3).")
                      .arg(fileName)
                      .arg(read.text.size())
                      .arg(maxTermTextLength));
        return;
    }
    box.unread = false;
    box.edit->setReadOnly(false);
    box.edit->setPlainText(text);
    box.note->hide();
    box.retype->hide();
}

// Left alone by a save until its read ends.
void TermFiles::showReading(Box& box)
{
    box.unread = true;
    box.edit->clear();
    box.edit->setReadOnly(true);
    box.note->setText(QStringLiteral("Lendo %1 do servidor...").arg(QLatin1String(box.fileName)));
    box.note->show();
    box.retype->hide();
}

void TermFiles::mark(Box& box, const QString& why)
{
    box.unread = true;
    box.edit->clear();
    box.edit->setReadOnly(true);
    box.note->setText(why + QStringLiteral(" Ao salvar, o arquivo fica como está."));
    box.note->show();
    box.retype->show();
}

void TermFiles::retype(Box& box)
{
    box.unread = false;
    box.edit->clear();
    box.edit->setReadOnly(false);
    box.note->setText(QStringLiteral("Novo texto: ao salvar, ele substitui %1.").arg(QLatin1String(box.fileName)));
    box.retype->hide();
    box.edit->setFocus();
}

std::optional<std::vector<TermFiles::Write>> TermFiles::plan() const
{
    std::vector<Write> writes;
    for (const Box& box : boxes_) {
        if (box.unread)
            continue;
        const QString plain = box.edit->toPlainText();
        if (!wellFormedText(plain))
            throw Error(QStringLiteral("%1: o texto tem um caractere inválido").arg(boxName(*box.edit)));
        if (!fitsTermBox(plain))
            throw Error(QStringLiteral("%1: o texto passa de %2 caracteres").arg(boxName(*box.edit)).arg(maxTermTextLength));
        writes.push_back({QLatin1String(box.fileName), linesText(plain)});
    }
    if (writes.empty())
        return writes;

    const bool remote = dm().remoteMode();
    const QString folder = pastadocumentos();
    const QString local = localDocumentsFolder();
    // With the database on a server the data folder names a folder of the
    // server's machine: this computer keeps its copy only where that folder
    // exists here too. With a data folder it is the only copy, so it must.
    const bool localCopy = remote && QFileInfo(local).isDir();
    if (!remote || localCopy)
        requireWritableFolder(local);
    for (Write& w : writes) {
        w.toLocalCopy = localCopy;
        if (!remote || localCopy)
            if (const QString why = codePageRefusal(w.text, w.fileName); !why.isEmpty()) {
                refuse(why);
                return std::nullopt;
            }
        // A name that cannot travel, or a closing tag that would cut the text.
        if (remote)
            if (const QString why = fileservice::writeRefusal(w.text, folder, w.fileName, Untravelled::Replace);
                !why.isEmpty()) {
                refuse(why);
                return std::nullopt;
            }
    }
    if (remote)
        for (Write& w : writes) {
            const QString question = fileservice::replaceQuestion(w.text, folder, w.fileName);
            if (question.isEmpty())
                continue;
            if (ui().alerta(question, 1))
                w.untravelled = Untravelled::Replace;
            else
                w.toRoute = false;
        }
    return writes;
}

QStringList TermFiles::write(const std::vector<Write>& writes) const
{
    const bool remote = dm().remoteMode();
    const QString folder = pastadocumentos();
    QStringList failures;
    for (const Write& w : writes) {
        if (w.toRoute)
            if (const Outcome o = writeSharedText(w.text, folder, w.fileName, w.untravelled); !o.ok)
                failures << (remote ? QStringLiteral("%1 no servidor: %2") : QStringLiteral("%1: %2")).arg(w.fileName, o.reason);
        if (w.toLocalCopy)
            if (const Outcome o = writeTextFile(w.text, QDir(localDocumentsFolder()).filePath(w.fileName)); !o.ok)
                failures << QStringLiteral("%1 nesta máquina: %2").arg(w.fileName, o.reason);
    }
    return failures;
}

} // namespace zop::screens
