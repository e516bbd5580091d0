// The TEF settings screen on its own: every control to its field of `path`
// and back, and the screen's texts. Its round trip through the terminal
// screen is tested with that screen.
#include "support/shop.h"

#include "screens/terminal/frmconfigtef.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmconfigtef;

namespace {

// One line edit of the screen with everything the tests know about it. The first two members drive
// the load and save tests: control is the object name child() looks up, field the column in mixed
// case, lowered before it is looked up in shop.path(). The last two are read by
// controlsAsDocumented only.
struct Edit {
    const char* control;
    const char* field;
    const char* label;
    int length;
};

// The order matters. loadsAndSavesEveryField writes "V0" to "V5" by position, stops its save loop
// one row early and then checks the PIN pad port by hand as "n5". A new row must go in before the
// port, and that literal must then become "n6".
const QList<Edit> edits{
    {"edtcodempresa", "paygo_codEmpresa", "Cód. Empresa", 20},
    {"edtcodfilial", "paygo_codFilial", "Cód. Filial", 20},
    {"edtcodterminal", "paygo_codTerminal", "Cód. Terminal", 20},
    {"edtenderecoservidor", "paygo_enderecoServidor", "Endereço Servidor", 60},
    {"edtoperador", "paygo_Operador", "Operador", 20},
    {"edtportapinpad", "paygo_portaPinPad", "Porta Pin Pad", 20},
};

// Each box and its column. The position in this list is the checkedBox number of
// loadsAndSavesEveryField_data, so a row added here brings its own test run.
const QList<QPair<const char*, const char*>> tefChecks{
    {"cb_paygo", "paygotef"},
    {"cb_segundaviatef", "perguntar_segunda_via_payer"},
    {"cb_reservanronfce", "reserva_nfce_ptef"},
    {"cb_comprovante_reduzido", "paygo_comprovante_reduzido"},
};

} // namespace

class TstFrmconfigtef : public QObject {
    Q_OBJECT

private slots:
    // One run per box, with that box alone stored true. With all four stored alike, two boxes
    // bound to each other's columns would still pass; here row 2 stores False, False, True, False
    // and a swap fails.
    void loadsAndSavesEveryField_data()
    {
        QTest::addColumn<int>("checkedBox"); // the one box stored true
        for (int i = 0; i < tefChecks.size(); ++i)
            QTest::newRow(tefChecks[i].first) << i;
    }

    // Fills the record, compares every control with it, changes all but the QR code list, saves
    // and reads the columns back. Loading and saving are checked separately, since a control bound
    // to the same wrong column both ways would survive a plain round trip.
    void loadsAndSavesEveryField()
    {
        QFETCH(int, checkedBox);
        Shop shop(Engine::Sqlite);
        QList<QPair<QString, QString>> fields;
        for (int i = 0; i < edits.size(); ++i)
            fields << qMakePair(QString(edits[i].field), QString("V%1").arg(i));
        for (int i = 0; i < tefChecks.size(); ++i)
            fields << qMakePair(QString(tefChecks[i].second), QString(i == checkedBox ? "True" : "False"));
        // The column counts from 1 and the list from 0: a stored 3 shows the third item, "Exibir
        // na tela", at index 2.
        fields << qMakePair(QString("paygoqrcode"), QString("3"));
        shop.terminal.setPath(fields);

        Tfrmconfigtef form;
        form.show();
        // Comes before the comparisons so that a failed load is reported with its own message and
        // not as a row of empty controls.
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        for (int i = 0; i < edits.size(); ++i)
            QCOMPARE(child<QLineEdit>(form, edits[i].control)->text(), QString("V%1").arg(i));
        for (int i = 0; i < tefChecks.size(); ++i)
            QVERIFY2(child<QCheckBox>(form, tefChecks[i].first)->isChecked() == (i == checkedBox), tefChecks[i].first);
        QCOMPARE(child<QComboBox>(form, "cb_qrcode")->currentText(), QString("Exibir na tela"));

        // The operator flips every box and retypes every edit.
        for (const auto& [box, field] : tefChecks)
            child<QCheckBox>(form, box)->toggle();
        // The edits hold "V0" to "V5" from the load, so each is cleared before typing; the keys
        // would otherwise add to the old text.
        for (int i = 0; i < edits.size(); ++i) {
            auto* e = child<QLineEdit>(form, edits[i].control);
            e->clear();
            QTest::keyClicks(e, QString("n%1").arg(i));
        }
        QTest::mouseClick(child<QPushButton>(form, "btsalvar"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());

        const QVariantMap path = shop.path();
        // The expectation is the reverse of the loaded one, because every box was toggled: with
        // checkedBox 2 the columns must now read true, true, false, true.
        for (int i = 0; i < tefChecks.size(); ++i)
            QVERIFY2(path.value(QString(tefChecks[i].second).toLower()).toBool() == (i != checkedBox), tefChecks[i].second);
        for (int i = 0; i < edits.size() - 1; ++i)
            QCOMPARE(path.value(QString(edits[i].field).toLower()).toString(), QString("n%1").arg(i));
        // The PIN pad port is kept as typed: port names here tell cases apart.
        QCOMPARE(path.value("paygo_portapinpad").toString(), QString("n5"));
        // The list was not touched, so the loaded 3 must come back as 3 and not as its index, 2.
        QCOMPARE(path.value("paygoqrcode").toInt(), 3);
    }

    void serialPortsKeptAsTyped_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("USB adapter") << "/dev/ttyUSB0";
        QTest::newRow("modem device") << "/dev/ttyACM0";
        QTest::newRow("short name") << "ttyS0";
        QTest::newRow("other platform") << "COM1";
    }

    // Runs on a record with no TEF values and types into the port edit alone. The text is compared
    // before the save too, which tells a change made while typing from one made on the way to the
    // column.
    void serialPortsKeptAsTyped()
    {
        QFETCH(QString, port);
        Shop shop(Engine::Sqlite);
        Tfrmconfigtef form;
        form.show();
        auto* e = child<QLineEdit>(form, "edtportapinpad");
        e->clear();
        QTest::keyClicks(e, port);
        QCOMPARE(e->text(), port);
        QTest::mouseClick(child<QPushButton>(form, "btsalvar"), Qt::LeftButton);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.pathValue("paygo_portaPinPad").toString(), port);
    }

    // Modes 9 and -2 match none of the four list items, whose numbers run from 1 to 4. The list
    // cannot show them, and still an untouched save must not replace them with 0 or with the
    // nearest item.
    void untouchedSaveStoresWhatWasThere_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("QR code mode 9") << "paygoqrcode" << "9";
        QTest::newRow("QR code mode -2") << "paygoqrcode" << "-2";
        QTest::newRow("port /dev/ttyUSB0") << "paygo_portaPinPad" << "/dev/ttyUSB0";
        QTest::newRow("address") << "paygo_enderecoServidor" << "127.0.0.1:443";
    }

    // Opened and saved with nothing touched, every column is what it was.
    void untouchedSaveStoresWhatWasThere()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        Shop shop(Engine::Sqlite);
        QList<QPair<QString, QString>> fields;
        for (int i = 0; i < edits.size(); ++i)
            fields << qMakePair(QString(edits[i].field), QString("V%1").arg(i));
        for (int i = 0; i < tefChecks.size(); ++i)
            fields << qMakePair(QString(tefChecks[i].second), QString(i % 2 ? "True" : "False"));
        // The row's field is already in the list with an ordinary value, so it is given twice. The
        // row's own value goes last, and the test depends on that later one being stored.
        fields << qMakePair(QString("paygoqrcode"), QString("2")) << qMakePair(field, stored);
        shop.terminal.setPath(fields);
        const QVariantMap before = shop.path();
        Tfrmconfigtef form;
        form.show();
        QTest::mouseClick(child<QPushButton>(form, "btsalvar"), Qt::LeftButton);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The whole record is compared, not just the field of the row, so a save that disturbs any
        // other column fails too. The expected values were read from the database, which keeps
        // column types out of the comparison.
        QCOMPARE(shop.path(), before);
    }

    // With no mode stored the list shows no item at all, although it stands on the first one
    // before the screen is shown (see controlsAsDocumented). The save turns that into 0.
    void emptyPathShowsNoQrCodeAndStoresZero()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfigtef form;
        form.show();
        QCOMPARE(child<QComboBox>(form, "cb_qrcode")->currentIndex(), -1);
        for (const auto& [box, field] : tefChecks)
            QVERIFY(!child<QCheckBox>(form, box)->isChecked());
        QTest::mouseClick(child<QPushButton>(form, "btsalvar"), Qt::LeftButton);
        QCOMPARE(shop.pathValue("paygoqrcode").toInt(), 0);
        // A null also converts to 0 with toInt(), so the line above alone would pass if the column
        // had been left empty.
        QVERIFY(!shop.pathValue("paygoqrcode").isNull());
    }

    void cancelStoresNothing()
    {
        Shop shop(Engine::Sqlite);
        shop.terminal.setPath({{"paygo_codFilial", "F1"}, {"paygoqrcode", "1"}});
        const QVariantMap before = shop.path();
        Tfrmconfigtef form;
        form.show();
        child<QLineEdit>(form, "edtcodfilial")->setText("F2");
        child<QComboBox>(form, "cb_qrcode")->setCurrentIndex(3);
        child<QCheckBox>(form, "cb_paygo")->setChecked(true);
        // Asked first, the operator drops the changes.
        shop.ui.alertAnswers.clear();
        shop.ui.alertAnswers << true;
        QTest::mouseClick(child<QPushButton>(form, "btvolta"), Qt::LeftButton);
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY(shop.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(shop.path(), before);
    }

    // The form is never shown here and there is a TestTerminal instead of a Shop, so these are the
    // texts, limits and items the screen has before anything is loaded.
    void controlsAsDocumented()
    {
        TestTerminal terminal;
        Tfrmconfigtef form;
        QCOMPARE(form.windowTitle(), QString("Configurações TEF"));
        QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString("Configuração TEF"));
        QCOMPARE(child<QCheckBox>(form, "cb_segundaviatef")->text(),
                 QString("Perguntar se o usuário deseja imprimir a 2ª via do do comprovante de TEF (Geral)"));
        QCOMPARE(child<QCheckBox>(form, "cb_reservanronfce")->text(),
                 QString("Reservar um número de NFCe quando realizada Venda com TEF (Geral)"));
        auto* qrcode = child<QComboBox>(form, "cb_qrcode");
        QVERIFY(!qrcode->isEditable());
        QStringList items;
        for (int i = 0; i < qrcode->count(); ++i)
            items << qrcode->itemText(i);
        QCOMPARE(items, QStringList({"Auto", "Exibir no Pin Pad", "Exibir na tela", "Imprimir"}));
        QCOMPARE(qrcode->currentIndex(), 0);
        for (const Edit& e : edits) {
            auto* edit = child<QLineEdit>(form, e.control);
            QCOMPARE(zop::screens::typingLimit(*edit), e.length);
            QStringList found;
            // Collects every label whose buddy is this edit. Comparing the whole list catches a
            // missing label, a wrong one and a second label pointing at the same edit.
            for (auto* l : form.findChildren<QLabel*>())
                if (l->buddy() == edit)
                    found << l->text();
            QCOMPARE(found, QStringList{e.label});
        }
        QCOMPARE(child<QPushButton>(form, "btsalvar")->text(), QString("&Salvar"));
        QCOMPARE(child<QPushButton>(form, "btvolta")->text(), QString("ESC - Cancelar"));
    }
};

#include "support/testmain.h"
// The class carries Q_OBJECT inside a .cpp file, so the generated .moc has to be included below
// it; without that the meta-object code is not built and the program does not link.
QTEST_MAIN(TstFrmconfigtef)
#include "tst_frmconfigtef.moc"
