#include "pickerdialogs.h"

#include "common/printers.h"
#include "common/printing/waitingprints.h"
#include "common/uiservices.h"
#include "frmbuscaimpressoras.h"
#include "frmbuscapasta.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zop {

QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters;
}

QString runFilePicker(UiServices& ui, QFileDialog& dialog, const QString& current, const QString& filter)
{
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = nameFilters(filter);
    dialog.setNameFilters(filters.isEmpty() ? QStringList{QFileDialog::tr("All files (*)")} : filters);
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.dir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else {
        dialog.selectFile(QString());
    }
    if (ui.execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return current;
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

QString runFolderPicker(UiServices& ui, const QString& current, QWidget* parent)
{
    Tfrmbuscapasta form(parent);
    form.pasta_selecionada = current;
    ui.execModal(form);
    return form.pasta_selecionada;
}

QString runPrinterPicker(UiServices& ui, QWidget* parent)
{
    const PrinterList printers = listPrintersWaiting();
    // The current printer is the default one: not asked of a CUPS that did not answer.
    Tfrmbuscaimpressoras form(printers, printers.unavailable.isEmpty() ? currentPrinter() : QString(), parent);
    ui.execModal(form);
    return form.selectedPrinter();
}

} // namespace zop
