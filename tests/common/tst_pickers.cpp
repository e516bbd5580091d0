/*
 * Checks the file, image, folder and printer pickers on two levels. The public functions run
 * against WanderingUi, which answers from queues and moves the process's current folder as a real
 * dialog may, to prove that the folder is put back. The forms themselves run through ScriptedUi,
 * where queued handlers receive each modal dialog in the order it opens and press its buttons or
 * keys. Handlers copy what they see into locals, which the test compares once the picker has
 * returned. init() and cleanup() reset the printer source and the working folder around each row.
 */
#include "common/pickers.h"
#include "common/pickers/frmbuscaimpressoras.h"
#include "common/pickers/frmbuscapasta.h"
#include "common/pickers/pickerdialogs.h"
#include "common/printers.h"
#include "common/workingfolder.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using zop::test::ScriptedUi;

namespace {

// Scripted answers from a dialog that, like a real one, moves the process's
// current folder; it records what it was asked.
class WanderingUi : public ScriptedUi {
public:
    // Must be set before a picker is called, since each override moves the process there.
    QString wanderTo;
    QStringList filters;

    QString chooseFile(const QString& current, const QString& filter) override
    {
        // Kept as received, so a test can see that the filter text reaches the dialog
        // untranslated.
        filters << filter;
        // The move comes before the answer, so the caller already gets its result with the current
        // folder changed and has to restore it.
        QDir::setCurrent(wanderTo);
        return ScriptedUi::chooseFile(current, filter);
    }
    QString chooseFolder(const QString& current) override
    {
        QDir::setCurrent(wanderTo);
        return ScriptedUi::chooseFolder(current);
    }
    QString choosePrinter() override
    {
        QDir::setCurrent(wanderTo);
        return ScriptedUi::choosePrinter();
    }
};

// The order matters: tests address these by row, with PDF at 0, LPT1: at 1 and Laser Balcão at 2.
// The names ending in one and two colons serve the check that buscaimpressora() removes only a
// single colon.
const QStringList namesToPick = {"PDF", "LPT1:", "Laser Balcão", "Dupla::"};

void installPrinters(const QString& defaultName = QStringLiteral("PDF"))
{
    // The first function lists the names and the second gives the default one. The name is
    // captured by value because the source stays installed after this function has returned.
    zop::setPrinterSource({[] { return namesToPick; }, [defaultName] { return defaultName; }});
}

template <class Form>
Form& as(QDialog& dialog)
{
    // A handler gets a plain QDialog. A different class than expected means the handlers are out
    // of step with the dialogs, and since a reference cannot be null, the run is aborted with the
    // class name.
    auto* form = qobject_cast<Form*>(&dialog);
    if (!form)
        qFatal("unexpected dialog %s", dialog.metaObject()->className());
    return *form;
}

QString native(const QString& path)
{
    // The folder and file pickers answer with the separators of the platform, while paths built
    // from dir_ use slashes. Only on Windows do the two differ.
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileAndImagePickers();
    void folderPickerAnswers_data();
    void folderPickerAnswers();
    void printerPickerAnswers_data();
    void printerPickerAnswers();

    void folderFormLayout();
    void folderFormOpensAtTheGivenFolder();
    void folderFormButtonsAndKeys_data();
    void folderFormButtonsAndKeys();
    void folderFormOpensExpanded_data();
    void folderFormOpensExpanded();
    void folderFormMakesANewFolder_data();
    void folderFormMakesANewFolder();

    void printerFormListsAndSelectsTheCurrentPrinter();
    void printerFormWithoutCurrentPrinterSelectsNothing();
    void printerFormWhenThePrintingSystemDoesNotAnswer();
    void printerFormButtonsAndKeys_data();
    void printerFormButtonsAndKeys();

    void filePickerDialog();
    void filePickerCancelKeepsTheName();
    void nameFilters();

private:
    QTemporaryDir dir_;
    QString start_;
    // The folder the dialogs wander to. It holds the folder sub and the file logo.bmp, so a
    // listing can show whether files are left out.
    QString elsewhere_;
};

void TestPickers::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("trabalho"));
    QVERIFY(QDir(dir_.path()).mkpath("outra/sub"));
    QFile file(dir_.filePath("outra/logo.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is no valid picture; these tests use just the name and presence of the file.
    file.write("BM");
    file.close();
    start_ = zop::workingFolder();
    elsewhere_ = dir_.filePath("outra");
}

void TestPickers::init()
{
    // Each test starts in trabalho and the dialogs move to outra, so a current folder that is not
    // restored is sure to show up as a difference.
    zop::setWorkingFolder(dir_.filePath("trabalho"));
    installPrinters();
}

void TestPickers::cleanup()
{
    zop::setPrinterSource({});
    zop::setWorkingFolder(start_);
    // A form still visible here was not closed by its test. It would otherwise linger into the
    // next one, so it is reported under its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
}

void TestPickers::fileAndImagePickers()
{
    WanderingUi ui;
    ui.wanderTo = elsewhere_;
    // Read back from the system instead of built from dir_, because the reported path may differ
    // in spelling, for example when the temporary folder lies behind a symbolic link.
    const QString working = QDir::currentPath();

    // No answer is queued, which stands for a dialog that was dismissed: the name passed in comes
    // back unchanged, backslashes included.
    QCOMPARE(::buscaarquivo(QStringLiteral("c:\\cert\\atual.pfx")), QStringLiteral("c:\\cert\\atual.pfx"));
    QCOMPARE(QDir::currentPath(), working);

    ui.fileAnswers << dir_.filePath("outra/logo.bmp");
    QCOMPARE(::buscaimagem(QStringLiteral("velho.bmp"), QStringLiteral("Imagens BMP|*.bmp|Imagens JPEG|*.jpg")),
             dir_.filePath("outra/logo.bmp"));
    QCOMPARE(QDir::currentPath(), working);
    // buscaarquivo() passes no filter, hence the empty first entry; the filter of buscaimagem()
    // arrives as it was given.
    QCOMPARE(ui.filters, (QStringList{QString(), "Imagens BMP|*.bmp|Imagens JPEG|*.jpg"}));
}

void TestPickers::folderPickerAnswers_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("result");
    QTest::newRow("chosen") << QStringList{"/dados/novos"} << "/dados/novos";
    // An empty answer and no answer are different cases. The cancel button queues "" and gives an
    // empty result, whereas the close box queues nothing and keeps the folder passed in, /dados.
    QTest::newRow("ESC - Cancelar") << QStringList{""} << "";
    QTest::newRow("close box") << QStringList{} << "/dados";
}

void TestPickers::folderPickerAnswers()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, result);
    WanderingUi ui;
    ui.wanderTo = elsewhere_;
    for (const QString& a : answers)
        ui.folderAnswers << a;
    const QString working = QDir::currentPath();
    QCOMPARE(::buscapasta(QStringLiteral("/dados")), result);
    QCOMPARE(QDir::currentPath(), working);
}

void TestPickers::printerPickerAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain name") << "Laser Balcão" << "Laser Balcão";
    QTest::newRow("trailing colon removed") << "LPT1:" << "LPT1";
    // Just one colon is cut, so Dupla:: becomes Dupla: and not Dupla.
    QTest::newRow("only one colon removed") << "Dupla::" << "Dupla:";
    QTest::newRow("backed out") << "" << "";
}

void TestPickers::printerPickerAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, result);
    WanderingUi ui;
    ui.wanderTo = elsewhere_;
    ui.printerAnswers << answer;
    // Differs from most of the answers, so the last check would notice if the picked printer had
    // been left as the current one.
    zop::setCurrentPrinter(QStringLiteral("Laser Balcão"));
    const QString working = QDir::currentPath();
    QCOMPARE(::buscaimpressora(), result);
    QCOMPARE(QDir::currentPath(), working);
    QCOMPARE(::impressoraatual(), QStringLiteral("Laser Balcão")); // the current printer is back
}

void TestPickers::folderFormLayout()
{
    Tfrmbuscapasta form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Seleção de pasta"));
    QCOMPARE(form.findChild<QPushButton*>("btok")->text(), QStringLiteral("&OK"));
    QCOMPARE(form.findChild<QPushButton*>("btcancela")->text(), QStringLiteral("ESC - Cancelar"));
    QVERIFY(form.findChild<QTreeView*>("selecao"));
    QStringList labels;
    for (auto* label : form.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("SELEÇÂO DE PASTA")));
    // Equal minimum and maximum sizes mean that the operator cannot resize the form.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

// The tree opens at the folder given and lists folders only.
void TestPickers::folderFormOpensAtTheGivenFolder()
{
    ScriptedUi ui;
    QString shown;
    QStringList children;
    // The handler runs while runFolderPicker() is still waiting on the dialog, so the form exists
    // only inside it. Whatever is compared later has to be copied out.
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscapasta>(dialog);
        // Read before anything is touched, so it shows the selection the form made by itself.
        shown = form.selectedFolder();
        const QModelIndex outra = form.model()->index(elsewhere_);
        form.selecao()->expand(outra);
        // QFileSystemModel reads folders in the background. The rows appear only after events have
        // been processed, so the check is repeated until they do.
        QTRY_VERIFY(form.model()->rowCount(outra) > 0);
        for (int row = 0; row < form.model()->rowCount(outra); ++row)
            children << form.model()->index(row, 0, outra).data().toString();
        form.btok()->click();
    };
    QCOMPARE(zop::runFolderPicker(ui, native(elsewhere_)), native(elsewhere_));
    QCOMPARE(shown, native(elsewhere_));
    QCOMPARE(children, QStringList{"sub"}); // logo.bmp is not listed
}

void TestPickers::folderFormButtonsAndKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("result");
    const QString sub = native(dir_.filePath("outra/sub"));
    const QString given = native(elsewhere_);
    QTest::newRow("&OK after choosing") << "ok" << sub;
    QTest::newRow("Enter after choosing") << "enter" << sub;
    QTest::newRow("ESC - Cancelar") << "cancel" << "";
    QTest::newRow("Esc key") << "esc" << "";
    // Closing the window keeps the folder passed in, even though another one was selected in the
    // tree. Cancelling gives an empty text.
    QTest::newRow("close box") << "close" << given;
}

void TestPickers::folderFormButtonsAndKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, result);
    ScriptedUi ui;
    const QString sub = dir_.filePath("outra/sub");
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscapasta>(dialog);
        form.selecao()->setCurrentIndex(form.model()->index(sub));
        // The keys below are sent to the tree and not to a button, so Enter and Esc must work
        // while the tree has the focus.
        form.selecao()->setFocus();
        if (action == u"ok")
            form.btok()->click();
        else if (action == u"enter")
            QTest::keyClick(form.selecao(), Qt::Key_Return);
        else if (action == u"cancel")
            form.btcancela()->click();
        else if (action == u"esc")
            QTest::keyClick(form.selecao(), Qt::Key_Escape);
        else
            form.close();
    };
    QCOMPARE(zop::runFolderPicker(ui, native(elsewhere_)), result);
    QCOMPARE(ui.modalTitles, QStringList{"Seleção de pasta"});
}

// The tree opens on the folder given, else on the home folder, and shows
// what that folder holds; a folder not made yet opens on its nearest parent.
void TestPickers::folderFormOpensExpanded_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("child");
    QTest::newRow("the folder given") << "outra" << "outra" << "sub";
    QTest::newRow("nothing given: home") << "" << "casa" << "documentos";
    // Neither loja nor dados exists, so the form climbs two levels to outra, the first folder that
    // does.
    QTest::newRow("not made yet: its parent") << "outra/loja/dados" << "outra" << "sub";
}

void TestPickers::folderFormOpensExpanded()
{
    QFETCH(QString, given);
    QFETCH(QString, opened);
    QFETCH(QString, child);
    const QByteArray home = qgetenv("HOME");
    QVERIFY(QDir(dir_.path()).mkpath("casa/documentos"));
    // On Unix Qt takes the home folder from HOME, so the row with nothing given opens in a folder
    // whose content is known.
    qputenv("HOME", QFile::encodeName(dir_.filePath("casa")));
    ScriptedUi ui;
    QString shown;
    bool expanded = false;
    QStringList children;
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscapasta>(dialog);
        shown = form.selectedFolder();
        const QModelIndex at = form.selecao()->currentIndex();
        // Read at once, before the wait for the rows, so it shows the state in which the form
        // opened.
        expanded = form.selecao()->isExpanded(at);
        QTRY_VERIFY(form.model()->rowCount(at) > 0);
        for (int row = 0; row < form.model()->rowCount(at); ++row)
            children << form.model()->index(row, 0, at).data().toString();
        form.close();
    };
    // An empty name is passed on as it is. Joined to dir_ it would give the temporary folder
    // itself, and the fall back to the home folder would go untested.
    zop::runFolderPicker(ui, given.isEmpty() ? QString() : native(dir_.filePath(given)));
    // Restored ahead of the checks: a failed one returns immediately and would leave the changed
    // HOME to the tests that follow.
    qputenv("HOME", home);
    QCOMPARE(shown, native(dir_.filePath(opened)));
    QVERIFY(expanded);
    QCOMPARE(children, QStringList{child});
}

// "Nova pasta" makes a folder inside the selected one, named by the operator
// (the given folder's missing part proposed), and selects it for "&OK".
void TestPickers::folderFormMakesANewFolder_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Only novas exists, so its missing part loja1 is proposed as the name. An empty typed column
    // means that the proposal is accepted unchanged.
    QTest::newRow("proposed name kept") << "novas/loja1" << "loja1" << "" << "novas/loja1";
    QTest::newRow("a name typed") << "novas" << "Nova pasta" << "dados" << "novas/dados";
    // A separator in the name is refused with an alert. Nothing is created, the selection stays on
    // novas, and that is what the OK button returns.
    QTest::newRow("no path in a name") << "novas" << "Nova pasta" << "a/b" << "novas";
}

void TestPickers::folderFormMakesANewFolder()
{
    QFETCH(QString, given);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // A fresh folder for each row, so that what one row creates does not already exist for the
    // next.
    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkpath("novas"));
    ScriptedUi ui;
    QString asked;
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscapasta>(dialog);
        QCOMPARE(form.btnovapasta()->text(), QStringLiteral("Nova pasta"));
        // The name dialog opens inside this click and is served by the second handler. The click
        // returns once that dialog is closed, and only then is OK pressed, with the new folder
        // selected.
        form.btnovapasta()->click();
        form.btok()->click();
    };
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& ask = as<QInputDialog>(dialog);
        asked = ask.textValue();
        if (!typed.isEmpty())
            ask.setTextValue(typed);
        ask.accept();
    };
    const QString chosen = zop::runFolderPicker(ui, native(QDir(scratch.path()).filePath(given)));
    QCOMPARE(asked, proposed);
    QCOMPARE(chosen, native(QDir(scratch.path()).filePath(result)));
    QVERIFY(QFileInfo(QDir(scratch.path()).filePath(result)).isDir());
    QCOMPARE(ui.modalTitles, (QStringList{"Seleção de pasta", "Nova pasta"}));
    QCOMPARE(ui.alerts.size(), typed.contains(u'/') ? 1 : 0);
}

void TestPickers::printerFormListsAndSelectsTheCurrentPrinter()
{
    // The current printer is deliberately not the default one, PDF. The selection and the default
    // mark then fall on different rows and are checked apart.
    zop::setCurrentPrinter(QStringLiteral("LPT1:"));
    Tfrmbuscaimpressoras form(zop::listPrinters(), zop::currentPrinter());
    QCOMPARE(form.windowTitle(), QStringLiteral("Impressoras"));
    QCOMPARE(form.btok()->text(), QStringLiteral("ENTER - Ok"));
    QCOMPARE(form.btvolta()->text(), QStringLiteral("ESC - Voltar"));
    QStringList labels;
    for (auto* label : form.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("Impressoras instaladas no computador")));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QStringList names;
    QStringList lines;
    for (int row = 0; row < form.portas()->count(); ++row) {
        // The name is asked for by row and not read from the text of the line, because the line of
        // the default printer also carries the mark.
        names << Tfrmbuscaimpressoras::printerName(row, *form.portas());
        lines << form.portas()->item(row)->text();
    }
    QCOMPARE(names, namesToPick);
    // The default printer is marked on its line; the mark is no part of its name.
    QCOMPARE(lines, (QStringList{"PDF" + defaultPrinterMark(), "LPT1:", "Laser Balcão", "Dupla::"}));
    QVERIFY(form.portas()->item(0)->font().bold());
    QVERIFY(!form.portas()->item(1)->font().bold());
    // The form is never shown here, so isVisible() would be false for any child. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(form.lbaviso()->isHidden());
    QCOMPARE(form.selectedPrinter(), QStringLiteral("LPT1:"));
}

void TestPickers::printerFormWhenThePrintingSystemDoesNotAnswer()
{
    const QString down = QStringLiteral("O serviço de impressão não responde !!");
    // The third function reports why the printing system is unavailable. The first still offers
    // four names, so the empty list in the form shows that the report takes precedence.
    zop::setPrinterSource({[] { return namesToPick; }, [] { return QStringLiteral("PDF"); }, [down] { return down; }});
    ScriptedUi ui;
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscaimpressoras>(dialog);
        QCOMPARE(form.portas()->count(), 0);
        QVERIFY(!form.lbaviso()->isHidden());
        QCOMPARE(form.lbaviso()->text(), down);
        form.btok()->click();
    };
    QCOMPARE(zop::runPrinterPicker(ui), QString());
    // An empty queue proves that the form was opened and its handler ran; without this, the checks
    // inside the handler could be skipped unnoticed.
    QVERIFY(ui.modalHandlers.isEmpty());
}

void TestPickers::printerFormWithoutCurrentPrinterSelectsNothing()
{
    installPrinters(QString()); // no default printer
    ScriptedUi ui;
    ui.modalHandlers << [](QDialog& dialog) {
        auto& form = as<Tfrmbuscaimpressoras>(dialog);
        // With neither a current nor a default printer no row is preselected, so pressing OK gives
        // an empty name instead of the first printer.
        QCOMPARE(form.portas()->selectedItems().size(), 0);
        form.btok()->click();
    };
    QCOMPARE(zop::runPrinterPicker(ui), QString());
}

void TestPickers::printerFormButtonsAndKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("result");
    QTest::newRow("ENTER - Ok keeps the current") << "ok" << "PDF";
    // One step down from PDF in row 0 reaches LPT1:. The colon is still there: runPrinterPicker()
    // returns the full name, and the shortening shows only in buscaimpressora().
    QTest::newRow("Enter key after moving") << "down-enter" << "LPT1:";
    QTest::newRow("double click") << "double" << "Laser Balcão";
    QTest::newRow("ESC - Voltar") << "back" << "";
    QTest::newRow("Esc key") << "esc" << "";
}

void TestPickers::printerFormButtonsAndKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, result);
    ScriptedUi ui;
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = as<Tfrmbuscaimpressoras>(dialog);
        QListWidget* list = form.portas();
        list->setFocus();
        if (action == u"ok") {
            form.btok()->click();
        } else if (action == u"down-enter") {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else if (action == u"double") {
            const QRect rect = list->visualItemRect(list->item(2));
            // An item view receives the mouse on its viewport, and visualItemRect() is given in
            // viewport coordinates. As with a real mouse, a single click comes before the double
            // one.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        } else if (action == u"back") {
            form.btvolta()->click();
        } else {
            QTest::keyClick(list, Qt::Key_Escape);
        }
    };
    QCOMPARE(zop::runPrinterPicker(ui), result);
    QCOMPARE(ui.modalTitles, QStringList{"Impressoras"});
}

void TestPickers::filePickerDialog()
{
    ScriptedUi ui;
    QFileDialog dialog;
    // Qt's own dialog is required, since a native one belongs to the system and cannot be driven
    // by the handler.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    QString preselected;
    ui.modalHandlers << [&](QDialog& d) {
        // No run-time check is needed, because the dialog passed to the handler is the one created
        // above.
        auto& fd = static_cast<QFileDialog&>(d);
        filters = fd.nameFilters();
        // Shows that the current file was already selected when the dialog opened. It is read
        // before selectFile() changes the selection.
        preselected = fd.selectedFiles().value(0);
        fd.selectFile(dir_.filePath("outra/logo.bmp"));
        d.accept(); // QFileDialog::accept is protected, QDialog::accept public
    };
    const QString current = dir_.filePath("outra/logo.bmp");
    QCOMPARE(zop::runFilePicker(ui, dialog, current, QStringLiteral("Imagens BMP|*.bmp|Imagens JPEG|*.jpg")),
             native(current));
    QCOMPARE(filters, (QStringList{"Imagens BMP (*.bmp)", "Imagens JPEG (*.jpg)"}));
    QCOMPARE(native(preselected), native(current));
    QVERIFY(dialog.isSizeGripEnabled());
}

void TestPickers::filePickerCancelKeepsTheName()
{
    ScriptedUi ui;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // After a cancel the name passed in comes back character for character, even a Windows path on
    // another platform.
    ui.modalHandlers << [](QDialog& d) { d.reject(); };
    QCOMPARE(zop::runFilePicker(ui, dialog, QStringLiteral("c:\\cert\\atual.pfx"), QString()),
             QStringLiteral("c:\\cert\\atual.pfx"));
}

void TestPickers::nameFilters()
{
    QCOMPARE(zop::nameFilters(QStringLiteral("Imagens BMP|*.bmp|Imagens JPEG|*.jpg")),
             (QStringList{"Imagens BMP (*.bmp)", "Imagens JPEG (*.jpg)"}));
    // Labels and patterns alternate, parted by bars. Several patterns for one label are parted by
    // semicolons, which become the blanks that Qt expects: *.pfx;*.p12 turns into (*.pfx *.p12).
    QCOMPARE(zop::nameFilters(QStringLiteral("Certificados|*.pfx;*.p12")),
             QStringList{"Certificados (*.pfx *.p12)"});
    QCOMPARE(zop::nameFilters(QString()), QStringList());
}

#include "support/testmain.h"
// These tests create widgets, so they need the full QApplication that this macro sets up.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
