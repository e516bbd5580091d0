/*
 * Opens the certificate chooser under a script and checks what it lists, which line it selects and
 * what each way out gives back. The form itself is tested with a made-up list and a fixed present,
 * while the picker functions run over a real database built by CertificateFactory. Handlers put
 * into ScriptedUi play the user: they must be queued before the dialog runs, and each dialog takes
 * the next one. A run then ends with a serial, with an empty text or, for pickCertificate over a
 * failing store, with no value.
 */
#include "certificatefactory.h"
#include "common/pickers/certificatepicker.h"
#include "common/pickers/frmcertificados.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using zop::CertificateSummary;
using zop::test::ScriptedUi;

namespace {

// The present for the form and for the list below. It must stay above that list, whose
// construction calls certificate() and reads it; objects at this level are initialised from top to
// bottom.
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// A negative daysLeft makes an expired certificate. The start lies 365 days back in all of them.
CertificateSummary certificate(const QString& holder, const QString& document, const QString& serial, int daysLeft)
{
    CertificateSummary c;
    c.holder = holder;
    c.document = document;
    c.issuer = QStringLiteral("AC TESTE v5");
    c.notBefore = now.addDays(-365);
    c.notAfter = now.addDays(daysLeft);
    c.serial = serial;
    return c;
}

// One certificate per state: valid with 200 days left, expired for 30 days and expiring in 12. The
// last has no document, to show that its cell stays blank.
const QList<CertificateSummary> listed = {
    certificate("EMPRESA TESTE LTDA", "12345678000195", "C20360EDDF68938AEE", 200),
    certificate("FULANO DE TAL", "12345678909", "0A1B2C3D", -30),
    certificate("LOJA CENTRO", "", "7777", 12),
};

// Needs an item in each cell, the blank document included, because item() is null for a cell that
// was never set.
QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << table->item(row, column)->text();
    return texts;
}

// Converted to local time as the form does it, so the expected dates hold in any time zone.
QString day(int days)
{
    return now.addDays(days).toLocalTime().toString("dd/MM/yyyy");
}

// A wrong dialog ends the whole run. QVERIFY is no use here: it returns without a value, and this
// function owes its caller a reference.
Tfrmcertificados& asChooser(QDialog& dialog)
{
    auto* form = qobject_cast<Tfrmcertificados*>(&dialog);
    if (!form)
        qFatal("unexpected dialog %s", dialog.metaObject()->className());
    return *form;
}

} // namespace

class TestCertificatePicker : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void formListsCertificatesWithTheirMarks();
    void formSelectsTheCurrentSerial_data();
    void formSelectsTheCurrentSerial();
    void formWithoutCertificatesSaysSo();
    void buttonsAndKeys_data();
    void buttonsAndKeys();

    void pickerOverARealStore();
    void pickerOverAMissingStoreSaysSoAndReturnsNothing();
};

// QtTest calls this after each test row, so a dialog left open is blamed on the row that left it.
void TestCertificatePicker::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
}

void TestCertificatePicker::formListsCertificatesWithTheirMarks()
{
    Tfrmcertificados form(listed, QString(), now);
    QCOMPARE(form.windowTitle(), QStringLiteral("Certificados digitais"));
    QCOMPARE(form.btok()->text(), QStringLiteral("ENTER - Ok"));
    QCOMPARE(form.btvolta()->text(), QStringLiteral("ESC - Voltar"));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QTableWidget* table = form.certificados();
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    // Other checks rely on this order: column 0 is the holder and column 5 the status.
    QCOMPARE(headers, (QStringList{"Titular", "CNPJ/CPF", "Emissor", "Válido de", "Válido até", "Situação"}));
    QCOMPARE(table->rowCount(), 3);
    // Fourteen digits are shown in the CNPJ mask, and eleven in the CPF mask on the next line.
    QCOMPARE(rowTexts(table, 0), (QStringList{"EMPRESA TESTE LTDA", "12.345.678/0001-95", "AC TESTE v5", day(-365),
                                              day(200), "Válido"}));
    QCOMPARE(rowTexts(table, 1), (QStringList{"FULANO DE TAL", "123.456.789-09", "AC TESTE v5", day(-365), day(-30),
                                              "Vencido"}));
    QCOMPARE(rowTexts(table, 2),
             (QStringList{"LOJA CENTRO", "", "AC TESTE v5", day(-365), day(12), "Vence em 12 dias"}));
    // Expired and expiring lines stand out from the valid one, and from each other.
    const QColor valid = table->item(0, 0)->foreground().color();
    const QColor expired = table->item(1, 0)->foreground().color();
    // Taken from the status cell, while the other two colours come from the first column.
    const QColor expiring = table->item(2, 5)->foreground().color();
    QVERIFY(expired != valid);
    QVERIFY(expiring != valid);
    QVERIFY(expiring != expired);
    // The form was never shown, so isVisible() would be false in any case. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(form.findChild<QLabel*>("lbaviso")->isHidden());
}

void TestCertificatePicker::formSelectsTheCurrentSerial_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("selected");
    QTest::newRow("none given: the first") << "" << "C20360EDDF68938AEE";
    QTest::newRow("the current one") << "0A1B2C3D" << "0A1B2C3D";
    // Case, colons and the leading zero byte do not count: 00:0a:1b:2c:3d finds 0A1B2C3D. What
    // comes back is the list's spelling, not the caller's.
    QTest::newRow("another spelling") << "00:0a:1b:2c:3d" << "0A1B2C3D";
    QTest::newRow("not listed: the first") << "ABCDEF" << "C20360EDDF68938AEE";
}

void TestCertificatePicker::formSelectsTheCurrentSerial()
{
    QFETCH(QString, current);
    Tfrmcertificados form(listed, current, now);
    QFETCH(QString, selected);
    QCOMPARE(form.selectedSerial(), selected);
}

void TestCertificatePicker::formWithoutCertificatesSaysSo()
{
    ScriptedUi ui;
    // The checks sit in the handler because the label counts as visible only while its dialog is
    // on screen.
    ui.modalHandlers << [](QDialog& dialog) {
        auto& form = asChooser(dialog);
        QCOMPARE(form.certificados()->rowCount(), 0);
        QVERIFY(form.findChild<QLabel*>("lbaviso")->isVisible());
        QCOMPARE(form.findChild<QLabel*>("lbaviso")->text(),
                 QStringLiteral("Nenhum certificado com chave privada foi encontrado."));
        form.btok()->click();
    };
    Tfrmcertificados form({}, QString(), now);
    // Ok is accepted even with an empty list, so a caller has to look at the serial and not just
    // at the dialog's code.
    QCOMPARE(ui.execModal(form), int(QDialog::Accepted));
    QCOMPARE(form.selectedSerial(), QString());
}

void TestCertificatePicker::buttonsAndKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("result");
    QTest::newRow("ENTER - Ok keeps the current") << "ok" << "0A1B2C3D";
    QTest::newRow("Enter key after moving down") << "down-enter" << "7777";
    QTest::newRow("double click") << "double" << "C20360EDDF68938AEE";
    QTest::newRow("ESC - Voltar") << "back" << "";
    QTest::newRow("Esc key") << "esc" << "";
}

void TestCertificatePicker::buttonsAndKeys()
{
    QFETCH(QString, action);
    // Starts on the second line, so that moving down reaches 7777 and a double click on the first
    // line is a real change.
    Tfrmcertificados form(listed, QStringLiteral("0A1B2C3D"), now);
    ScriptedUi ui;
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& chooser = asChooser(dialog);
        QTableWidget* table = chooser.certificados();
        table->setFocus();
        if (action == u"ok") {
            chooser.btok()->click();
        } else if (action == u"down-enter") {
            QTest::keyClick(table, Qt::Key_Down);
            QTest::keyClick(table, Qt::Key_Return);
        } else if (action == u"double") {
            const QRect rect = table->visualItemRect(table->item(0, 2));
            // The mouse goes to the viewport, whose coordinates visualItemRect uses. A plain click
            // comes first, as it does with a real double click.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        } else if (action == u"back") {
            chooser.btvolta()->click();
        } else {
            QTest::keyClick(table, Qt::Key_Escape);
        }
    };
    QFETCH(QString, result);
    const int code = ui.execModal(form);
    QCOMPARE(code == QDialog::Accepted ? form.selectedSerial() : QString(), result);
    // The form opened with a line selected, so an empty serial here means that rejecting the
    // dialog clears the answer itself.
    QCOMPARE(form.selectedSerial(), result); // backing out leaves nothing chosen
}

void TestCertificatePicker::pickerOverARealStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    zop::test::CertificateFactory factory(dir.path());
    // The picker takes no date and goes by the real clock, so the certificates are dated from
    // today.
    const QDateTime today = QDateTime::currentDateTimeUtc();
    // Order matters: the authority comes before the certificates, and the database must exist
    // before they are imported into it.
    QVERIFY2(factory.makeAuthority(), qPrintable(factory.error()));
    QVERIFY2(factory.makeCertificate("a", "EMPRESA A LTDA:12345678000195", "0AAA", today.addDays(-1), today.addDays(300)),
             qPrintable(factory.error()));
    QVERIFY2(factory.makeCertificate("b", "EMPRESA B LTDA:98765432000110", "0BBB", today.addDays(-1), today.addDays(20)),
             qPrintable(factory.error()));
    QVERIFY2(factory.createDatabase("nssdb"), qPrintable(factory.error()));
    QVERIFY2(factory.importWithKey("nssdb", "a"), qPrintable(factory.error()));
    QVERIFY2(factory.importWithKey("nssdb", "b"), qPrintable(factory.error()));

    ScriptedUi ui;
    QStringList shown;
    // First of two handlers, one for each of the next two runs. It notes the lines shown, then
    // picks the second, which is 0BBB.
    ui.modalHandlers << [&](QDialog& dialog) {
        auto& form = asChooser(dialog);
        for (int row = 0; row < form.certificados()->rowCount(); ++row)
            shown << form.certificados()->item(row, 0)->text() + " / " + form.certificados()->item(row, 5)->text();
        form.certificados()->selectRow(1);
        form.btok()->click();
    };
    ui.modalHandlers << [](QDialog& dialog) { asChooser(dialog).btvolta()->click(); };

    QCOMPARE(zop::runCertificatePicker(ui, factory.path("nssdb"), QString()), QStringLiteral("0BBB"));
    QCOMPARE(shown, (QStringList{"EMPRESA A LTDA / Válido", "EMPRESA B LTDA / Vence em 20 dias"}));
    // The second handler backs out. The result is empty and not the 0BBB passed in, so the caller
    // decides what to keep.
    QCOMPARE(zop::runCertificatePicker(ui, factory.path("nssdb"), QStringLiteral("0BBB")), QString());
    // Backing out is a choice of nothing, not a failure.
    ui.modalHandlers << [](QDialog& dialog) { asChooser(dialog).btvolta()->click(); };
    const std::optional<QString> backedOut = zop::pickCertificate(ui, factory.path("nssdb"), QStringLiteral("0BBB"));
    QVERIFY(backedOut.has_value());
    QCOMPARE(*backedOut, QString());
    QCOMPARE(ui.modalTitles, (QStringList{"Certificados digitais", "Certificados digitais", "Certificados digitais"}));
    QVERIFY(ui.alerts.isEmpty());
}

void TestCertificatePicker::pickerOverAMissingStoreSaysSoAndReturnsNothing()
{
    QTemporaryDir dir;
    // Only the parent folder exists; this one is never created.
    const QString missing = dir.filePath("nssdb");
    ScriptedUi ui;
    QCOMPARE(zop::runCertificatePicker(ui, missing, QStringLiteral("0AAA")), QString());
    // The store is read before any form is opened, so a failure shows an alert and no empty
    // chooser.
    QVERIFY(ui.modalTitles.isEmpty());
    QCOMPARE(ui.alertMessages(),
             QStringList{QStringLiteral("A pasta do banco de certificados \"%1\" não existe.").arg(missing)});
    QCOMPARE(ui.alerts.first().kind, 0);
    // The store's failure is told apart from backing out.
    QVERIFY(!zop::pickCertificate(ui, missing, QStringLiteral("0AAA")).has_value());
    // One alert for each of the two calls.
    QCOMPARE(ui.alerts.size(), 2);
}

#include "support/testmain.h"
// Real widgets are shown, so this needs a full QApplication.
QTEST_MAIN(TestCertificatePicker)
#include "tst_certificatepicker.moc"
