// The transmission settings screen worked as an operator works it, over
// the record that the data module read from (or created as) confnf.xml in
// a temporary working folder; the file is read back with the packet reader.
#include "common/datapacket.h"
#include "data/dmacbr.h"
#include "screens/fiscal/frmconfignf.h"
#include "support/files.h"
#include "support/roundtrip.h"
#include "support/shop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmconfignf;

namespace {

// Compared with the whole alert text, so the message must match this string to the letter,
// including the space before "?!".
const QString defaultQuestion = QStringLiteral("Carregar o padrão de transmissão da NFe ?!");

// Field of the record, its control, and the control's label.
struct Control {
    const char* field;
    const char* control;
    const char* label;
};

// The test of the controls walks this table to check each list's label and that the list takes no
// free text. What a list stores is the position of the chosen item, so 2 in SSLCryptLib means
// "cryCapicom".
const QList<Control> lists{
    {"SSLCryptLib", "cbSSLCryptLib", "SSLCryptLib"},
    {"SSLHttpLib", "cbSSLHttpLib", "SSLHttpLib"},
    {"SSLLib", "cbSSLLib", "SSLLib"},
    {"SSLXmlSignLib", "cbSSLXmlSignLib", "SSLXmlSignLib"},
    {"NFCE_NFE_TLS_Protocolo", "cbtls", "Protocolo TLS"},
};

// The order matters: the arrays of shown and typed texts in the tests are matched to these rows by
// index. A row moved here needs the same move in both arrays.
const QList<Control> boxes{
    {"AguardarConsultaRet", "edtaguardaconsultaret", "AguardarConsultaRet"},
    {"IntervaloTentativas", "edtintervalotentativas", "IntervaloTentativas"},
    {"Tentativas", "edttentativas", "Tentativas"},
    {"TimeOut", "edttimeout", "TimeOut"},
    {"retentativas", "edtqtde", "Número de retentativas"},
};

// This order gives each position in the value lists its meaning: 0 to 4 are the waiting and retry
// values, 5 to 8 the library choices, 9 retentativas and 10 the TLS protocol. The literal lists in
// the tests rely on it, so a new or moved field means editing each of them.
const QStringList fieldOrder{
    "AguardarConsultaRet", "AjustaAguardaConsultaRet", "IntervaloTentativas", "Tentativas", "TimeOut", "SSLCryptLib",
    "SSLHttpLib", "SSLLib", "SSLXmlSignLib", "retentativas", "NFCE_NFE_TLS_Protocolo",
};

// Flattens a record into a list in fieldOrder, so the file, the memory and a literal can be
// compared in a single QCOMPARE.
QVariantList valuesOf(const db::MemoryRecord& record)
{
    QVariantList values;
    for (const QString& name : fieldOrder)
        values << record.fieldValue(name);
    return values;
}

} // namespace

// Qt Test runs init before and cleanup after every test function and every data row, so each one
// begins in an empty folder with a fresh scripted interface. A test calls putFile, if it needs a
// given file, then startUp, and only then builds a form.
class TstFrmconfignf : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<Tdmacbr> dmacbr_;

    QString confnf() const { return work_->filePath("confnf.xml"); }

    // Start-up: the data module reads the file, or creates it.
    void startUp()
    {
        // The old module is destroyed before the new one is built. Assigning alone would construct
        // the new one first, and for a moment two modules would exist over the same folder.
        dmacbr_.reset();
        dmacbr_ = std::make_unique<Tdmacbr>(work_->path());
    }

    // A confnf.xml as another program of the suite leaves it.
    void putFile(const QVariantList& values)
    {
        datapacket::Packet packet;
        // Only AjustaAguardaConsultaRet is written as a Boolean; the other ten fields are
        // integers, the list positions among them. The values passed in must follow fieldOrder,
        // because the row is appended as it comes.
        for (const QString& name : fieldOrder)
            packet.fields.append({name, name == "AjustaAguardaConsultaRet" ? datapacket::FieldType::Boolean
                                                                           : datapacket::FieldType::Integer});
        packet.rows << values;
        datapacket::save(confnf(), packet);
    }

    // The file as the next start reads it.
    QVariantList fileValues()
    {
        // A separate reader opens the folder each time, so the result comes from disk and not from
        // the data module's record. An unreadable file yields a single marker, which cannot equal
        // a list of eleven values and shows up plainly in the failure message.
        TransmissionSettings read(work_->path());
        return read.unreadable() ? QVariantList{"<unreadable>"} : valuesOf(read.record());
    }
    QVariantList memoryValues() { return valuesOf(dmacbr_->tblconf_nf().record()); }

private slots:
    void init()
    {
        work_ = std::make_unique<QTemporaryDir>();
        QVERIFY(work_->isValid());
        ui_ = std::make_unique<ScriptedUi>();
    }

    void cleanup()
    {
        // The data module goes before the scripted interface, so the script is still there while
        // the module is being destroyed.
        dmacbr_.reset();
        ui_.reset();
        // A form built inside a test is already destroyed here, so a visible top-level window is
        // one that the screen opened and did not close. The message gives its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    void controlsAsDocumented()
    {
        startUp();
        Tfrmconfignf form;
        QCOMPARE(form.windowTitle(), QString("Configurações avançadas para a transmissão das notas fiscais"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("CONFIGURAÇÕES AVANÇADAS DE TRANSMISSÃO"));
        QCOMPARE(items(child<QComboBox>(form, "cbSSLCryptLib")),
                 QStringList({"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt"}));
        QCOMPARE(items(child<QComboBox>(form, "cbSSLHttpLib")),
                 QStringList({"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"}));
        QCOMPARE(items(child<QComboBox>(form, "cbSSLLib")),
                 QStringList({"libNone", "libOpenSSL", "libCapicom", "libCapicomDelphiSoap", "libWinCrypt", "libCustom"}));
        QCOMPARE(items(child<QComboBox>(form, "cbSSLXmlSignLib")),
                 QStringList({"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"}));
        QCOMPARE(items(child<QComboBox>(form, "cbtls")),
                 QStringList({"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2",
                              "LT_TLSv1_3"}));
        for (const auto& list : {lists, boxes})
            for (const Control& c : list) {
                auto* control = child<QWidget>(form, c.control);
                QCOMPARE(zop::screens::boxName(*control), QString(c.label));
                // The cast yields null for the number boxes, so only the lists are checked for
                // being closed to typing.
                if (auto* combo = qobject_cast<QComboBox*>(control))
                    QVERIFY2(!combo->isEditable(), c.control);
            }
        QCOMPARE(child<QCheckBox>(form, "cbajustaaguardaconsultaret")->text(), QString("AjustaAguardaConsultaRet"));
        QCOMPARE(child<QPushButton>(form, "btdefault")->text(), QString("Definir Default"));
        QCOMPARE(child<QPushButton>(form, "btsalvar")->text(), QString("&Salvar"));
        QCOMPARE(child<QPushButton>(form, "btvolta")->text(), QString("ESC - Cancelar"));
    }

    // First start in a folder without the file: the default set.
    void firstStartShowsTheDefaultSet()
    {
        startUp();
        Tfrmconfignf form;
        form.show();
        QVERIFY2(ui_->errors.isEmpty(), qPrintable(ui_->errors.join("; ")));
        QVERIFY(ui_->alerts.isEmpty());
        QCOMPARE(child<QComboBox>(form, "cbSSLCryptLib")->currentText(), QString("cryCapicom"));
        QCOMPARE(child<QComboBox>(form, "cbSSLHttpLib")->currentText(), QString("httpIndy"));
        QCOMPARE(child<QComboBox>(form, "cbSSLLib")->currentText(), QString("libCapicomDelphiSoap"));
        QCOMPARE(child<QComboBox>(form, "cbSSLXmlSignLib")->currentText(), QString("xsMsXmlCapicom"));
        QCOMPARE(child<QComboBox>(form, "cbtls")->currentText(), QString("LT_TLSv1_1"));
        // One text per row of boxes: AguardarConsultaRet 0, IntervaloTentativas 1000, Tentativas
        // 5, TimeOut 10000, retentativas 3.
        const QStringList shown{"0", "1000", "5", "10000", "3"};
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(child<QLineEdit>(form, boxes[i].control)->text(), shown[i]);
        QVERIFY(!child<QCheckBox>(form, "cbajustaaguardaconsultaret")->isChecked());
        click(form, "btvolta");
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // The operator's values reach the record in memory and the file; an
    // empty number box is stored as 0; the TLS list stores the position shown.
    void savesWhatTheOperatorChose_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::addColumn<int>("stored");
        // The positions follow the order of the items, not the protocol versions: "LT_SSHv2"
        // stands at 6, ahead of "LT_TLSv1_3" at 7. The row for 0 proves that the first item is
        // stored as a real choice.
        QTest::newRow("LT_TLSv1_3 at 7") << "LT_TLSv1_3" << 7;
        QTest::newRow("LT_SSHv2 at 6") << "LT_SSHv2" << 6;
        QTest::newRow("LT_all at 0") << "LT_all" << 0;
    }

    void savesWhatTheOperatorChose()
    {
        QFETCH(QString, tls);
        QFETCH(int, stored);
        startUp();
        Tfrmconfignf form;
        form.show();
        child<QComboBox>(form, "cbSSLCryptLib")->setCurrentIndex(1);
        child<QComboBox>(form, "cbSSLHttpLib")->setCurrentIndex(3);
        child<QComboBox>(form, "cbSSLLib")->setCurrentIndex(5);
        child<QComboBox>(form, "cbSSLXmlSignLib")->setCurrentIndex(4);
        auto* protocol = child<QComboBox>(form, "cbtls");
        protocol->setCurrentIndex(protocol->findText(tls));
        // Matched to boxes by index. The empty second text leaves IntervaloTentativas blank, which
        // must come back as 0 and not as its earlier 1000.
        const QStringList typed{"250", "", "7", "45000", "2"};
        for (int i = 0; i < boxes.size(); ++i) {
            auto* box = child<QLineEdit>(form, boxes[i].control);
            // Key clicks add to the text already in the box, so it is cleared first. For the empty
            // entry the clearing is the whole edit, since no key follows.
            box->clear();
            QTest::keyClicks(box, typed[i]);
        }
        // The click lands near the left edge, where the check mark is. The default target is the
        // widget's centre, which can fall past the end of the label and then toggles nothing.
        QTest::mouseClick(child<QCheckBox>(form, "cbajustaaguardaconsultaret"), Qt::LeftButton, {}, QPoint(4, 4));
        click(form, "btsalvar");
        QVERIFY2(ui_->errors.isEmpty(), qPrintable(ui_->errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());

        // In fieldOrder: the typed 250, blank, 7 and 45000 take positions 0, 2, 3 and 4, the
        // ticked box position 1, the four library positions 5 to 8, the typed 2 position 9, and
        // the protocol the last.
        const QVariantList expected{250, true, 0, 7, 45000, 1, 3, 5, 4, 2, stored};
        QCOMPARE(fileValues(), expected);
        QCOMPARE(memoryValues(), expected);

        // The next start reads what was saved.
        startUp();
        Tfrmconfignf again;
        again.show();
        QCOMPARE(child<QComboBox>(again, "cbtls")->currentText(), tls);
        QCOMPARE(child<QLineEdit>(again, "edtintervalotentativas")->text(), QString("0"));
        click(again, "btvolta");
    }

    // Every control bound for saving gets another value: every field of the
    // file changes, and only through this screen's tables.
    void everyFieldRoundTrips()
    {
        startUp();
        const QVariantList before = fileValues();
        Tfrmconfignf form;
        form.show();
        fillEveryBoundControl(form);
        click(form, "btsalvar");
        QVERIFY2(ui_->errors.isEmpty(), qPrintable(ui_->errors.join("; ")));
        const QVariantList after = fileValues();
        // Checked before the loop because an unreadable file would give a list of one entry, and
        // the indexing below would run past its end.
        QCOMPARE(after.size(), fieldOrder.size());
        for (int i = 0; i < fieldOrder.size(); ++i)
            QVERIFY2(after[i] != before[i], qPrintable(fieldOrder[i]));
        QCOMPARE(memoryValues(), after);
    }

    // "Definir Default" confirmed: the default set with an empty protocol in
    // the file at once; the protocol list keeps what it shows; leaving keeps
    // the file, and the next opening shows "LT_all".
    void defaultConfirmedThenCancelled()
    {
        // Each of these values differs from what the default set puts in its place, so a field
        // that the button failed to reset would show. The last one, 5, is "LT_TLSv1_2".
        putFile({1500, true, 2500, 9, 30000, 1, 3, 1, 4, 7, 5});
        startUp();
        Tfrmconfignf form;
        form.show();
        QCOMPARE(child<QComboBox>(form, "cbtls")->currentText(), QString("LT_TLSv1_2"));
        // The answer is queued before the click, because the question is raised and answered while
        // the click is being handled.
        ui_->alertAnswers.enqueue(true);
        click(form, "btdefault");
        QCOMPARE(ui_->alerts.size(), 1);
        QCOMPARE(ui_->alerts[0].message, defaultQuestion);
        QCOMPARE(ui_->alerts[0].kind, 1);
        QCOMPARE(ui_->beeps, 0);
        QVERIFY(form.isVisible());

        // The invalid QVariant stands for an empty protocol, which is not the same as a stored 0,
        // although both open as "LT_all". A first start differs here: it stores 4, "LT_TLSv1_1".
        const QVariantList defaultsWithoutTls{0, false, 1000, 5, 10000, 2, 4, 3, 3, 3, QVariant()};
        QCOMPARE(fileValues(), defaultsWithoutTls);
        QCOMPARE(memoryValues(), defaultsWithoutTls);
        QCOMPARE(child<QComboBox>(form, "cbSSLCryptLib")->currentText(), QString("cryCapicom"));
        QCOMPARE(child<QComboBox>(form, "cbSSLLib")->currentText(), QString("libCapicomDelphiSoap"));
        QCOMPARE(child<QLineEdit>(form, "edttimeout")->text(), QString("10000"));
        QVERIFY(!child<QCheckBox>(form, "cbajustaaguardaconsultaret")->isChecked());
        // From here the list and the record disagree: the list still shows the protocol read at
        // opening while the stored field is empty. Only a save brings them together again.
        QCOMPARE(child<QComboBox>(form, "cbtls")->currentText(), QString("LT_TLSv1_2"));

        click(form, "btvolta");
        QCOMPARE(fileValues(), defaultsWithoutTls);
        Tfrmconfignf again;
        again.show();
        QCOMPARE(child<QComboBox>(again, "cbtls")->currentText(), QString("LT_all"));
        click(again, "btvolta");
    }

    // After "Definir Default" a save writes the protocol the list shows again.
    void defaultThenSaveWritesTheShownProtocol()
    {
        startUp();
        Tfrmconfignf form;
        form.show();
        // Chosen before the defaults are loaded, so the 7 in the saved file can only come from the
        // list, which the button leaves alone.
        child<QComboBox>(form, "cbtls")->setCurrentIndex(7);
        ui_->alertAnswers.enqueue(true);
        click(form, "btdefault");
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(fileValues(), (QVariantList{0, false, 1000, 5, 10000, 2, 4, 3, 3, 3, 7}));
    }

    void defaultRefusedChangesNothing()
    {
        putFile({1500, true, 2500, 9, 30000, 1, 3, 1, 4, 7, 5});
        startUp();
        // The raw bytes are compared rather than the decoded values, so a rewrite that kept the
        // values but changed the encoding would also be noticed.
        const QByteArray before = bytesOf(confnf());
        const QVariantList memory = memoryValues();
        Tfrmconfignf form;
        form.show();
        // An edit not yet saved. It must survive the refusal, which shows that the controls are
        // not reloaded from the record either.
        child<QLineEdit>(form, "edttimeout")->setText("12345");
        ui_->alertAnswers.enqueue(false);
        click(form, "btdefault");
        QCOMPARE(ui_->alertMessages(), QStringList{defaultQuestion});
        QCOMPARE(bytesOf(confnf()), before);
        QCOMPARE(memoryValues(), memory);
        QCOMPARE(child<QLineEdit>(form, "edttimeout")->text(), QString("12345"));
        QCOMPARE(child<QComboBox>(form, "cbSSLCryptLib")->currentText(), QString("cryOpenSSL"));
        click(form, "btvolta");
        QCOMPARE(bytesOf(confnf()), before);
    }

    // A box that holds no whole number in range stops the save at once,
    // names the box, and leaves the record in memory and the file alone.
    void badNumberWritesNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("letters") << "edttimeout" << "10s" << "TimeOut";
        QTest::newRow("negative") << "edttentativas" << "-5" << "Tentativas";
        QTest::newRow("decimal") << "edtaguardaconsultaret" << "1,5" << "AguardarConsultaRet";
        // The largest signed 32-bit value is 2147483647, so this text is all digits and still has
        // to be refused.
        QTest::newRow("past 32 bits") << "edtqtde" << "99999999999" << "Número de retentativas";
    }

    void badNumberWritesNothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        startUp();
        const QByteArray before = bytesOf(confnf());
        const QVariantList memory = memoryValues();
        Tfrmconfignf form;
        form.show();
        // This choice and the 2000 below are valid changes made next to the bad box. If the save
        // stored fields one by one before meeting the bad number, they would turn up in the record
        // or the file.
        child<QComboBox>(form, "cbtls")->setCurrentIndex(7);
        child<QLineEdit>(form, "edtintervalotentativas")->setText("2000");
        form.findChild<QLineEdit*>(control)->setText(typed);
        click(form, "btsalvar");
        QCOMPARE(ui_->errors.size(), 1);
        QVERIFY2(ui_->errors[0].startsWith(label + ": "), qPrintable(ui_->errors[0]));
        QVERIFY(form.isVisible());
        QCOMPARE(bytesOf(confnf()), before);
        QCOMPARE(memoryValues(), memory);
        click(form, "btvolta");
    }

    // A stored position that no item shows opens with no choice and is
    // saved back as it was, unless the operator chooses an item.
    void positionsOutsideTheLists()
    {
        // SSLLib holds 9 where the list ends at 5, and the protocol holds 12 where the list ends
        // at 7. The other fields hold ordinary values.
        const QVariantList outside{0, false, 1000, 5, 10000, 2, 4, 9, 3, 3, 12};
        putFile(outside);
        startUp();
        {
            Tfrmconfignf form;
            form.show();
            QCOMPARE(child<QComboBox>(form, "cbSSLLib")->currentIndex(), -1);
            QCOMPARE(child<QComboBox>(form, "cbtls")->currentIndex(), -1);
            // With no item chosen both lists report -1. The save must keep the stored 9 and 12
            // instead of writing that -1.
            click(form, "btsalvar");
            QVERIFY2(ui_->errors.isEmpty(), qPrintable(ui_->errors.join("; ")));
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(fileValues(), outside);
        }
        Tfrmconfignf form;
        form.show();
        // Only one of the two lists gets a choice, so SSLLib goes from 9 to 1 while the untouched
        // protocol must stay at 12.
        child<QComboBox>(form, "cbSSLLib")->setCurrentIndex(1);
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(fileValues(), (QVariantList{0, false, 1000, 5, 10000, 2, 4, 1, 3, 3, 12}));
    }

    // Leaving writes nothing; Esc is the leave button and asks first.
    void leavingWritesNothing()
    {
        startUp();
        const QByteArray before = bytesOf(confnf());
        Tfrmconfignf form;
        form.show();
        // Keyboard focus needs an active window; without the wait, the focus and key checks below
        // would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* timeout = child<QLineEdit>(form, "edttimeout");
        timeout->setFocus();
        timeout->setText("1");
        child<QComboBox>(form, "cbSSLLib")->setCurrentIndex(0);
        // Return in a number box must neither save nor close the form, and the focus stays where
        // it was.
        QTest::keyClick(timeout, Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), timeout);
        // Counted after Return, so the total at the end covers just the two attempts to leave.
        const qsizetype alertsBefore = ui_->alerts.size();
        ui_->alertAnswers.clear();
        // Refusing the question raised by Esc keeps the form open with the typed text intact. The
        // later answer of true lets the leave button close it.
        ui_->alertAnswers << false;
        QTest::keyClick(timeout, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QCOMPARE(timeout->text(), QString("1"));
        ui_->alertAnswers.clear();
        ui_->alertAnswers << true;
        click(form, "btvolta");
        // One question for Esc and one for the button, each asked a single time.
        QCOMPARE(ui_->alerts.size(), alertsBefore + 2);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(confnf()), before);
        QCOMPARE(memoryValues(), (QVariantList{0, false, 1000, 5, 10000, 2, 4, 3, 3, 3, 4}));
    }

    // An unreadable file is told at the first opening only, with its name and
    // why; the screen runs on the default set; the save moves the file aside.
    void unreadableFileToldOnceAndMovedAsideOnSave()
    {
        QFile bad(confnf());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("isto não é um pacote de dados");
        // Closing flushes the text to disk before the data module starts and reads the file.
        bad.close();
        startUp();

        Tfrmconfignf first;
        first.show();
        QCOMPARE(ui_->alerts.size(), 1);
        // This notice has kind 0 and comes with a beep, unlike the confirmation of the defaults,
        // which has kind 1 and is silent.
        QCOMPARE(ui_->alerts[0].kind, 0);
        QCOMPARE(ui_->beeps, 1);
        const QString message = ui_->alerts[0].message;
        QVERIFY2(message.contains(confnf()), qPrintable(message));
        QVERIFY2(message.contains("assinatura desconhecida"), qPrintable(message));
        QCOMPARE(child<QComboBox>(first, "cbtls")->currentText(), QString("LT_TLSv1_1"));
        click(first, "btvolta");

        Tfrmconfignf second;
        second.show();
        // Still the single alert from the first form: the second opening adds none, and neither
        // did leaving the first form unchanged.
        QCOMPARE(ui_->alerts.size(), 1);
        QCOMPARE(bytesOf(confnf()), QByteArray("isto não é um pacote de dados"));
        child<QLineEdit>(second, "edttentativas")->setText("8");
        click(second, "btsalvar");
        QCOMPARE(second.result(), int(QDialog::Accepted));
        // The moved file keeps its original bytes under the added suffix, so nothing of the
        // unreadable content is lost. The file under the old name is then a readable one, with the
        // default set and the 8 typed for Tentativas.
        QCOMPARE(bytesOf(confnf() + ".ilegivel"), QByteArray("isto não é um pacote de dados"));
        QCOMPARE(fileValues(), (QVariantList{0, false, 1000, 8, 10000, 2, 4, 3, 3, 3, 4}));
    }
};

#include "support/testmain.h"
// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TstFrmconfignf)
#include "tst_frmconfignf.moc"
