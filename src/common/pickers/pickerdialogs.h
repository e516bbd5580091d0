#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace zop {

class UiServices;

// The real picker windows behind the UI services. The program's UiServices
// answers its picker calls with these, passing itself so that the dialogs
// are shown through its execModal:
//
//   QString QtUiServices::chooseFile(const QString& current, const QString& filter)
//   { return runFilePicker(*this, dmacbr().Selecionar_arquivo_abrir(), current, filter); }
//   QString QtUiServices::chooseFolder(const QString& current)
//   { return runFolderPicker(*this, current, dialogParent()); }
//   QString QtUiServices::choosePrinter()
//   { return runPrinterPicker(*this, dialogParent()); }
//
// None of them restores the working folder: buscaarquivo and the other
// pickers do that after the UI services answer.

// The shared file-open dialog with `filter` ("" for all files, else in the
// form "Imagens BMP|*.bmp|Imagens JPEG|*.jpg") and `current` preselected;
// the chosen full path, or `current` when cancelled.
QString runFilePicker(UiServices& ui, QFileDialog& dialog, const QString& current, const QString& filter);
// Tfrmbuscapasta opened at `current`: "&OK" gives the selected folder,
// "ESC - Cancelar" "", the close box `current`.
QString runFolderPicker(UiServices& ui, const QString& current, QWidget* parent = nullptr);
// Tfrmbuscaimpressoras over listPrinters() (the default marked; an empty
// list that says why when the printing system does not answer) with
// currentPrinter() selected: the name of the line kept, "" when none.
QString runPrinterPicker(UiServices& ui, QWidget* parent = nullptr);

// "Imagens BMP|*.bmp|Imagens JPEG|*.jpg" as the file dialog's name filters
// ("Imagens BMP (*.bmp)", ...); empty for an empty text.
QStringList nameFilters(const QString& filter);

} // namespace zop
