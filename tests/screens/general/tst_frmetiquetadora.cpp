// The general settings screen worked as an operator works it, on a folder
// database and on a database server; read back with plain SQL.
#include "support/roundtrip.h"
#include "support/shop.h"

#include "common/numbers.h"
#include "screens/framework/binding.h"
#include "screens/general/frmetiquetadora.h"
#include "screens/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmetiquetadora;

namespace {


// Looks the list up by object name, which is how the table-driven tests below reach a control from
// a plain string.
QComboBox* list(QWidget& form, const char* name)
{
    return child<QComboBox>(form, name);
}

// The shop's one record of each system table this screen writes.
void addShopRecords(Shop& shop, const QString& mask = "20CCCCTTTTTTDV")
{
    // The mask goes in as a bound value, so a test can pass its own text, as storedValuesLoad
    // does. The default is the value that the tests of refused and abandoned saves expect to find
    // still stored afterwards.
    shop.systemSql("insert into sistema (codigo, balanca_mascara_leitura) values (1, ?)", {mask});
    // The three percentages add up to 100 and differ from each other, so a box that showed or
    // saved a neighbour's column would be noticed. The flag starts as false, so a test that
    // expects true has to set it or have the screen store it.
    shop.systemSql("insert into confignf (pGLP, pGNn, pGNi, COMPRA_Cadastrar_Automatico) values (?, ?, ?, ?)",
                   {10.5, 20.0, 69.5, false});
}

// Reads straight from the shop's database instead of from the form, so a value counts as saved
// when it is in the table. The field may be written in the screen's mixed case, because the lookup
// is done in lower case.
QVariant sistemaValue(Shop& shop, const QString& field)
{
    return shop.record(shop.dm().dbdadosbd, "sistema").value(field.toLower());
}

// The common end of a successful test: save, no error message, accepted and closed. The QVERIFY
// and QCOMPARE macros return from the function they stand in, so a failure here leaves this helper
// but not the calling test. The test is marked as failed, yet its remaining lines still run and
// may report further mismatches; the first message is the one to read.
void saveAndClose(Shop& shop, Tfrmetiquetadora& form)
{
    click(form, "btsalvar");
    // Checked before the result code, so that a refused save reports the screen's own message
    // instead of a bare mismatch between two dialog codes.
    QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

// The scale's lists by their fields.
const QList<QPair<const char*, const char*>> scaleLists{
    {"cbmodelobalanca", "Balanca_Checkout_modelo"},
    {"cbbaudbalanca", "Balanca_Checkout_porta_Baud"},
    {"cbstopbits", "Balanca_Checkout_Stop_bits"},
    {"cbdatabits", "Balanca_Checkout_Data_bits"},
    {"cbparidade", "Balanca_Checkout_Paridade"},
    {"cbhand", "Balanca_Checkout_Handshack"},
};

} // namespace

// Each private slot is run by Qt Test as one test, once per row when a slot of the same name
// ending in _data exists. The tests share no state: each builds its own Shop, writes the starting
// records, then creates and shows the form, works it and reads the tables back with SQL. Records
// have to be in place before show(), since that is when the form loads them. The Shop is declared
// before the form, so it is destroyed after it and outlives every use the form makes of it.
class TstFrmetiquetadora : public QObject {
    Q_OBJECT

private slots:
    // The test fetches a column called engine, so the rows added here must carry one; the other
    // slots that call addEngineRows() rely on the same name.
    void emptyRecordsLoadDefaults_data() { addEngineRows(); }

    // Nothing stored yet: the quality is raised to 30, each list stands on
    // its first item (the speed's and data bits' own selections are
    // overwritten), the percentages and the DFE interval show their empty
    // fields; the save stores 0 and 60.
    void emptyRecordsLoadDefaults()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // Written by hand instead of through addShopRecords(), because this case needs confignf to
        // have no row at all. The count of 1 after the save then shows that the save created it.
        shop.systemSql("insert into sistema (codigo) values (1)");

        Tfrmetiquetadora form;
        // These three checks come before show(), while the controls still hold what the
        // constructor gave them. After show() the same controls read 2400, 5 and an empty mask, so
        // the pair of checks fixes both the starting values and the moment at which loading
        // replaces them.
        QCOMPARE(list(form, "cbbaudbalanca")->currentText(), QString("9600"));
        QCOMPARE(list(form, "cbdatabits")->currentText(), QString("8"));
        QCOMPARE(edit(form, "edtmascara")->text(), QString("20CCCCTTTTTTDV"));
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(edit(form, "edtqualidade")->text(), QString("30"));
        QCOMPARE(edit(form, "edtendereco_camera")->text(), QString());
        QCOMPARE(edit(form, "edtmascara")->text(), QString());
        QCOMPARE(list(form, "cbmodelobalanca")->currentText(), QString("Nenhum"));
        QCOMPARE(list(form, "cbbaudbalanca")->currentText(), QString("2400"));
        QCOMPARE(list(form, "cbdatabits")->currentText(), QString("5"));
        QCOMPARE(list(form, "cbparidade")->currentText(), QString("none"));
        QCOMPARE(list(form, "cbstopbits")->currentText(), QString("s1"));
        QCOMPARE(list(form, "cbhand")->currentText(), QString("Nenhum"));
        QCOMPARE(list(form, "cb_aniver")->currentText(), QString("Nunca"));
        QCOMPARE(edit(form, "edtintervalo")->text(), QString());
        QCOMPARE(edit(form, "edtvarreduradfe")->text(), QString());
        // An empty percentage is shown as an empty box and not as 0, although the save further
        // down stores 0 for it.
        for (const char* box : {"edtglp", "edtglgn", "edtglgi"})
            QCOMPARE(edit(form, box)->text(), QString());
        for (const char* box : {"cbcadastrar", "cbestoque", "cbpreview", "cb_infos", "cb_obs_finan", "cbnapp", "cbdfe"})
            QVERIFY2(!child<QCheckBox>(form, box)->isChecked(), box);
        QVERIFY(child<QLabel>(form, "foto")->pixmap().isNull());

        saveAndClose(shop, form);
        const QVariantMap path = shop.path();
        // The row count guards against a save that adds a second record for the terminal instead
        // of filling the one it has.
        QCOMPARE(path.value("#rows").toInt(), 1);
        QCOMPARE(path.value("camera_qualidade").toInt(), 30);
        QCOMPARE(path.value("reza_dfe_intervalo").toInt(), 60);
        QCOMPARE(path.value("balanca_checkout_intervalo").toInt(), 0);
        // A null QVariant also converts to 0, so the comparison above would pass on an empty
        // column. This line makes sure that a real 0 was written.
        QVERIFY(!path.value("balanca_checkout_intervalo").isNull());
        for (const auto& [control, field] : scaleLists)
            QCOMPARE(path.value(QString(field).toLower()).toInt(), 0);
        QCOMPARE(path.value("alerta_aniver").toInt(), 0);
        // The shop without a confignf record gets one; its company record keeps one.
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("pglp").toDouble(), 0.0);
        QVERIFY(!confignf.value("compra_cadastrar_automatico").toBool());
        // The sistema record existed before the save, so it has to be updated in place; a second
        // row here would mean it was inserted again.
        QCOMPARE(shop.record(shop.dm().dbdadosbd, "sistema").value("#rows").toInt(), 1);
    }

    void storedValuesLoad_data() { addEngineRows(); }

    void storedValuesLoad()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addShopRecords(shop, "2CCCCCPPPPPPDV");
        // addShopRecords() stores false, which is also how an empty field shows. Turning it to
        // true makes the check on cbcadastrar prove that the column is really read.
        shop.systemSql("update confignf set COMPRA_Cadastrar_Automatico = ?", {true});
        // The lists are stored as zero-based positions, not as their texts. Speed 8 is the ninth
        // item and shows 115200, data bits 2 shows 7, parity 4 shows space. A change in the order
        // of a list's items would therefore change the meaning of records already stored.
        shop.terminal.setPath({
            {"CAMERA_Host_IP", "http://127.0.0.1/snap.jpg"}, {"CAMERA_qualidade", "75"},
            {"Balanca_Checkout_porta", "COM3"}, {"Balanca_Checkout_modelo", "2"},
            {"Balanca_Checkout_porta_Baud", "8"}, {"Balanca_Checkout_intervalo", "250"},
            {"Balanca_Checkout_Data_bits", "2"}, {"Balanca_Checkout_Paridade", "4"},
            {"Balanca_Checkout_Stop_bits", "3"}, {"Balanca_Checkout_Handshack", "1"},
            {"Alterar_qtde_produto", "True"}, {"preview", "False"},
            {"REZA_Integrar", "False"}, {"DFE_Integrar", "True"}, {"REZA_DFE_Intervalo", "15"},
            {"REZA_FTP_Host", "ftp.reza.com.br"}, {"REZA_FTP_Porta", "21"}, {"REZA_FTP_User", "loja7"},
            {"REZA_FTP_senha", "s3gr3d0"}, {"MGM_Host", "127.0.0.9"}, {"MGM_Porta", "8080"},
            {"CA_infos_prod", "True"}, {"Financeiro_obs_busca", "False"}, {"alerta_aniver", "4"},
        });

        Tfrmetiquetadora form;
        form.show();
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The percentages come out with a decimal comma and without trailing zeros: 10.5 shows as
        // 10,5 and 20.0 as 20.
        const QList<QPair<const char*, QString>> texts{
            {"edtendereco_camera", "http://127.0.0.1/snap.jpg"}, {"edtqualidade", "75"},
            {"edtmascara", "2CCCCCPPPPPPDV"}, {"edtporta_balanca", "COM3"}, {"edtintervalo", "250"},
            {"edtvarreduradfe", "15"}, {"edthostftp", "ftp.reza.com.br"}, {"edtportaftp", "21"},
            {"edtuserftp", "loja7"}, {"edtsenhaftp", "s3gr3d0"}, {"edtmgm_host", "127.0.0.9"},
            {"edtmgm_porta", "8080"}, {"edtglp", "10,5"}, {"edtglgn", "20"},
            {"edtglgi", "69,5"},
        };
        for (const auto& [box, text] : texts)
            QCOMPARE(edit(form, box)->text(), text);
        const QList<QPair<const char*, QString>> chosen{
            {"cbmodelobalanca", "Toledo"}, {"cbbaudbalanca", "115200"}, {"cbdatabits", "7"},
            {"cbparidade", "space"}, {"cbstopbits", ""}, {"cbhand", "XON/XOFF"}, {"cb_aniver", "Um Mês antes"},
        };
        for (const auto& [name, text] : chosen)
            QCOMPARE(list(form, name)->currentText(), text);
        // The fourth stop bits item has an empty text, and a list standing on no item also returns
        // an empty text. The index tells the two apart: 3 is the empty item, -1 would be no
        // selection.
        QCOMPARE(list(form, "cbstopbits")->currentIndex(), 3);
        // The expected states are mixed on purpose of the check: REZA_Integrar is false while
        // DFE_Integrar is true, so boxes tied to each other's field would fail here.
        const QList<QPair<const char*, bool>> checks{
            {"cbcadastrar", true}, {"cbestoque", true}, {"cbpreview", false}, {"cb_infos", true},
            {"cb_obs_finan", false}, {"cbnapp", false}, {"cbdfe", true},
        };
        for (const auto& [box, checked] : checks)
            QVERIFY2(child<QCheckBox>(form, box)->isChecked() == checked, box);
    }

    // The floor of 30 is tried on both sides and at both moments. A stored 12 is raised when it is
    // loaded and shows 30; a typed 29 or an empty box is raised when it is saved; 30, 31 and 90
    // pass unchanged. A dash in the typed column means that the box is left alone, since an empty
    // string is itself one of the inputs.
    void qualityFloor_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // replaces the box before saving
        QTest::addColumn<int>("saved");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            // Row names carry the engine, which keeps them distinct across the two passes and
            // tells from the failure line alone which database was in use.
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "stored 12, kept") << e << "12" << "30" << "-" << 30;
            QTest::newRow(n + "stored 30") << e << "30" << "30" << "-" << 30;
            QTest::newRow(n + "stored 90") << e << "90" << "90" << "-" << 90;
            QTest::newRow(n + "typed empty") << e << "90" << "90" << "" << 30;
            QTest::newRow(n + "typed 29") << e << "90" << "90" << "29" << 30;
            QTest::newRow(n + "typed 31") << e << "90" << "90" << "31" << 31;
        }
    }

    void qualityFloor()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, saved);
        Shop shop(engine);
        addShopRecords(shop);
        shop.terminal.setPath({{"CAMERA_qualidade", stored}});
        Tfrmetiquetadora form;
        form.show();
        // Compared before anything is typed, so that the raise on loading is seen apart from the
        // raise on saving.
        QCOMPARE(edit(form, "edtqualidade")->text(), shown);
        if (typed != "-") {
            // Key clicks add to the text already in the box. Without clearing it, typing 29 into a
            // box holding 90 would not leave 29 there.
            edit(form, "edtqualidade")->clear();
            QTest::keyClicks(edit(form, "edtqualidade"), typed);
        }
        saveAndClose(shop, form);
        QCOMPARE(shop.pathValue("CAMERA_qualidade").toInt(), saved);
    }

    // An empty box and a typed 0 are different answers for the DFE interval: empty becomes 60, 0
    // stays 0. The reading interval has no such default, and empty becomes 0.
    void numberBoxes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("saved");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "DFE interval empty") << e << "edtvarreduradfe" << "" << "REZA_DFE_Intervalo" << 60;
            QTest::newRow(n + "DFE interval 15") << e << "edtvarreduradfe" << "15" << "REZA_DFE_Intervalo" << 15;
            QTest::newRow(n + "DFE interval 0") << e << "edtvarreduradfe" << "0" << "REZA_DFE_Intervalo" << 0;
            QTest::newRow(n + "reading interval empty") << e << "edtintervalo" << "" << "Balanca_Checkout_intervalo" << 0;
            QTest::newRow(n + "reading interval 500") << e << "edtintervalo" << "500" << "Balanca_Checkout_intervalo" << 500;
        }
    }

    void numberBoxes()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(int, saved);
        Shop shop(engine);
        addShopRecords(shop);
        // The starting value 7 is none of the results expected in the rows (60, 15, 0, 500). A
        // save that skipped the field would leave the 7 and fail, even in the rows that expect 0.
        shop.terminal.setPath({{field, "7"}});
        Tfrmetiquetadora form;
        form.show();
        QLineEdit* e = edit(form, box.toLatin1().constData());
        QCOMPARE(e->text(), QString("7"));
        e->clear();
        QTest::keyClicks(e, typed);
        saveAndClose(shop, form);
        QCOMPARE(shop.pathValue(field).toInt(), saved);
        // Needed for the rows that expect 0, because a column set to null would also read as 0.
        QVERIFY(!shop.pathValue(field).isNull());
    }

    // A whole number past what the field holds is not taken for "no number":
    // the save stops and names the box.
    void tooLargeADfeIntervalStopsTheSave()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        shop.terminal.setPath({{"REZA_DFE_Intervalo", "7"}});
        Tfrmetiquetadora form;
        form.show();
        QLineEdit* e = edit(form, "edtvarreduradfe");
        e->clear();
        // The number is too big even for a signed 64-bit integer, so converting it fails just as
        // converting an empty text does. The two must not be confused: an empty box would be saved
        // as 60, and here that would replace the operator's entry with a value never typed.
        QTest::keyClicks(e, "99999999999999999999");
        click(form, "btsalvar");
        QCOMPARE(shop.ui.errors.size(), 1);
        // The message has to start with the text of the label beside the box, the same text that
        // controlsAsDocumented expects as its label. Renaming the label means changing both
        // places.
        QVERIFY2(shop.ui.errors[0].startsWith("Intervalo (Min)"), qPrintable(shop.ui.errors[0]));
        QVERIFY(form.isVisible());
        // The old 7 is still there, so neither the default nor a cut-down number was written.
        QCOMPARE(shop.pathValue("REZA_DFE_Intervalo").toInt(), 7);
    }

    // A reading interval that is no number stops the save, naming the box.
    void nonNumericReadingIntervalWritesNothing()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        const QVariantMap pathBefore = shop.path();
        Tfrmetiquetadora form;
        form.show();
        // setText() places the whole text at once without going through key presses, so what is
        // tested is the check made by the save and not the filtering of keys.
        edit(form, "edtintervalo")->setText("1 segundo");
        // A valid change in another box, kept in another table. If the boxes were checked one at a
        // time while writing, this mask could already be stored by the time the bad interval is
        // met; the last comparison shows it is not.
        edit(form, "edtmascara")->setText("NOVA");
        click(form, "btsalvar");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].startsWith("Intervalo de leitura(ms)"), qPrintable(shop.ui.errors[0]));
        QVERIFY(form.isVisible());
        QCOMPARE(shop.path(), pathBefore);
        QCOMPARE(sistemaValue(shop, "balanca_mascara_leitura").toString(), QString("20CCCCTTTTTTDV"));
    }

    // One row for each of the six scale lists, with positions counted from 0: speed 8 is the ninth
    // and last item, 8 data bits is position 3. The stop bits row picks the item with the empty
    // text, which must be stored as 3 and not be taken for no choice.
    void listsStoreTheirPositions_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("position");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "empty fourth stop bits item") << e << "cbstopbits" << 3;
            QTest::newRow(n + "model Libratek") << e << "cbmodelobalanca" << 17;
            QTest::newRow(n + "speed 115200") << e << "cbbaudbalanca" << 8;
            QTest::newRow(n + "parity mark") << e << "cbparidade" << 3;
            QTest::newRow(n + "handshake DTR/DSR") << e << "cbhand" << 3;
            QTest::newRow(n + "8 data bits") << e << "cbdatabits" << 3;
        }
    }

    void listsStoreTheirPositions()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, control);
        QFETCH(int, position);
        Shop shop(engine);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        // The other five lists stay on their first item, where the empty record put them when the
        // form was shown.
        list(form, control.toLatin1().constData())->setCurrentIndex(position);
        saveAndClose(shop, form);
        const QVariantMap path = shop.path();
        // All six fields are compared, not just the chosen one. The others must hold 0, so a list
        // writing into a neighbour's field fails twice: its own field is wrong and so is the
        // neighbour's.
        for (const auto& [name, field] : scaleLists)
            QCOMPARE(path.value(QString(field).toLower()).toInt(), control == name ? position : 0);
    }

    // The model and speed lists hold only their items: nothing typed can
    // leave them on no item. A position stored outside a list (by an older
    // release) shows no item and is kept as it was.
    void listsStayWithinTheirItems()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        shop.terminal.setPath({{"Balanca_Checkout_modelo", "-7"}, {"Balanca_Checkout_porta_Baud", "42"}});
        Tfrmetiquetadora form;
        form.show();
        // Key clicks on the list below need a window that really has the keyboard, so the test
        // waits until the form is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (const char* name : {"cbmodelobalanca", "cbbaudbalanca", "cbstopbits", "cb_aniver"})
            QVERIFY2(!list(form, name)->isEditable(), name);
        QCOMPARE(list(form, "cbmodelobalanca")->currentIndex(), -1);
        QCOMPARE(list(form, "cbbaudbalanca")->currentIndex(), -1);
        // In a list that cannot be edited, typed characters search the items instead of becoming
        // its text. The 1 may well select an item that begins with it, such as 14400, but the text
        // can never turn into 1234.
        QTest::keyClicks(list(form, "cbbaudbalanca"), "1234");
        QVERIFY(list(form, "cbbaudbalanca")->currentText() != "1234");
        // The typing may have left a real item selected, and saving that would replace the stored
        // 42. Putting the list back on no item restores the state under test: nothing chosen,
        // stored position kept.
        list(form, "cbbaudbalanca")->setCurrentIndex(-1);
        saveAndClose(shop, form);
        QCOMPARE(shop.pathValue("Balanca_Checkout_modelo").toInt(), -7);
        QCOMPARE(shop.pathValue("Balanca_Checkout_porta_Baud").toInt(), 42);
    }

    // An item chosen over a stored position that no item showed is stored.
    void chosenItemReplacesAnUnshownPosition()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        // Parity has five items, so 9 points past the end and the list shows nothing. This is the
        // counterpart of the test above: once an item is picked, its position 2 must win over the
        // kept 9.
        shop.terminal.setPath({{"Balanca_Checkout_Paridade", "9"}});
        Tfrmetiquetadora form;
        form.show();
        QCOMPARE(list(form, "cbparidade")->currentIndex(), -1);
        list(form, "cbparidade")->setCurrentIndex(2);
        saveAndClose(shop, form);
        QCOMPARE(shop.pathValue("Balanca_Checkout_Paridade").toInt(), 2);
    }

    // Each row puts in a value that a careless load and save would alter. The percentages have
    // more decimals than a rounded display would keep: read back from a text of two decimals,
    // 47.3333 would become 47.33. The number 0.00001 is one that general number formatting turns
    // into an exponent. The positions 9, -1, 99 and 12 lie outside their lists. The stored column
    // is a QVariant because confignf holds numbers and path is given texts.
    void untouchedSaveStoresWhatWasThere_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "pGLP 47.3333") << e << "confignf" << "pGLP" << QVariant(47.3333);
            QTest::newRow(n + "pGNn 0.125") << e << "confignf" << "pGNn" << QVariant(0.125);
            QTest::newRow(n + "pGNi 52.54165") << e << "confignf" << "pGNi" << QVariant(52.54165);
            QTest::newRow(n + "pGLP 0.00001") << e << "confignf" << "pGLP" << QVariant(0.00001);
            QTest::newRow(n + "parity 9") << e << "path" << "Balanca_Checkout_Paridade" << QVariant("9");
            QTest::newRow(n + "stop bits -1") << e << "path" << "Balanca_Checkout_Stop_bits" << QVariant("-1");
            QTest::newRow(n + "model 99") << e << "path" << "Balanca_Checkout_modelo" << QVariant("99");
            QTest::newRow(n + "birthday alert 12") << e << "path" << "alerta_aniver" << QVariant("12");
            QTest::newRow(n + "scale port /dev/ttyUSB0") << e << "path" << "Balanca_Checkout_porta" << QVariant("/dev/ttyUSB0");
        }
    }

    // Opened and saved with nothing touched, every column of the three
    // tables is what it was.
    void untouchedSaveStoresWhatWasThere()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        Shop shop(engine);
        addShopRecords(shop);
        // A complete, non-empty record is the ground for every row, so that the comparison covers
        // all columns with something to lose and not only the one named by the row.
        shop.terminal.setPath({
            {"CAMERA_Host_IP", "http://127.0.0.1/snap.jpg"}, {"CAMERA_qualidade", "75"},
            {"Balanca_Checkout_porta", "COM3"}, {"Balanca_Checkout_modelo", "2"},
            {"Balanca_Checkout_porta_Baud", "8"}, {"Balanca_Checkout_intervalo", "250"},
            {"Balanca_Checkout_Data_bits", "2"}, {"Balanca_Checkout_Paridade", "4"},
            {"Balanca_Checkout_Stop_bits", "3"}, {"Balanca_Checkout_Handshack", "1"},
            {"Alterar_qtde_produto", "True"}, {"preview", "False"},
            {"REZA_Integrar", "False"}, {"DFE_Integrar", "True"}, {"REZA_DFE_Intervalo", "15"},
            {"REZA_FTP_Host", "ftp.reza.com.br"}, {"REZA_FTP_Porta", "21"}, {"REZA_FTP_User", "loja7"},
            {"REZA_FTP_senha", "s3gr3d0"}, {"MGM_Host", "127.0.0.9"}, {"MGM_Porta", "8080"},
            {"CA_infos_prod", "True"}, {"Financeiro_obs_busca", "False"}, {"alerta_aniver", "4"},
        });
        // The row's own value is written after the general ones and over them: in the parity row
        // the 4 set above becomes 9.
        if (table == "path")
            shop.terminal.setPath({{field, stored.toString()}});
        else
            shop.systemSql(QString("update confignf set %1 = ?").arg(field), {stored});
        // The three tables live in two databases: path in dbdados, sistema and confignf in
        // dbdadosbd. The two snapshots are merged into one map so that a single comparison covers
        // them. The trailing underscore keeps the name apart from the stored value fetched above.
        auto stored_ = [&] {
            QVariantMap all = snapshot(shop.dm().dbdados, {"path"});
            all.insert(snapshot(shop.dm().dbdadosbd, {"sistema", "confignf"}));
            return all;
        };
        // Taken before the form exists, so a change made by merely opening the screen would be
        // reported as well.
        const QVariantMap before = stored_();
        Tfrmetiquetadora form;
        form.show();
        saveAndClose(shop, form);
        QCOMPARE(changedColumns(before, stored_()), QStringList());
        // Equal snapshots would also result if the starting value had never reached the table.
        // Comparing with the row's number shows that the value under test was there and survived.
        if (table == "confignf")
            QCOMPARE(shop.confignf().value(field.toLower()).toDouble(), stored.toDouble());
    }

    // The shown column is the text after the box has been left. A typed point becomes a comma, so
    // 33.125 shows as 33,125 and is stored as 33.125; a letter is dropped, so 1a0 shows as 10. The
    // row with 100 covers the highest percentage that is accepted.
    void typedValuesAreStored_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // after leaving the box
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("saved");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1() + ": ";
            QTest::newRow(n + "GLP 2,5") << e << "edtglp" << "2,5" << "2,5" << "pGLP" << QVariant(2.5);
            QTest::newRow(n + "GNn 12,5") << e << "edtglgn" << "12,5" << "12,5" << "pGNn" << QVariant(12.5);
            QTest::newRow(n + "GNi point as comma") << e << "edtglgi" << "33.125" << "33,125" << "pGNi" << QVariant(33.125);
            QTest::newRow(n + "GLP 100") << e << "edtglp" << "100" << "100" << "pGLP" << QVariant(100.0);
            QTest::newRow(n + "GLP letters dropped") << e << "edtglp" << "1a0" << "10" << "pGLP" << QVariant(10.0);
            QTest::newRow(n + "port /dev/ttyUSB0") << e << "edtporta_balanca" << "/dev/ttyUSB0" << "/dev/ttyUSB0"
                                                   << "Balanca_Checkout_porta" << QVariant("/dev/ttyUSB0");
            QTest::newRow(n + "port /dev/ttyACM0") << e << "edtporta_balanca" << "/dev/ttyACM0" << "/dev/ttyACM0"
                                                   << "Balanca_Checkout_porta" << QVariant("/dev/ttyACM0");
            QTest::newRow(n + "port ttyS0") << e << "edtporta_balanca" << "ttyS0" << "ttyS0"
                                            << "Balanca_Checkout_porta" << QVariant("ttyS0");
        }
    }

    void typedValuesAreStored()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, field);
        QFETCH(QVariant, saved);
        Shop shop(engine);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        // Focus is given to a box only in an active window. Without the wait, setFocus() might not
        // take effect and leaving the box with Tab would test nothing.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* e = edit(form, box.toLatin1().constData());
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, typed);
        // Tab takes the focus away, so that anything the screen does to the text on leaving has
        // happened before the text is compared.
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(e->text(), shown);
        saveAndClose(shop, form);
        // The type of the expected value decides which table is read: a double means confignf,
        // anything else means path. A new percentage row must therefore carry a double, 100.0 and
        // not 100, or it would be looked up in the wrong record.
        if (saved.typeId() == QMetaType::Double)
            QCOMPARE(shop.confignf().value(field.toLower()).toDouble(), saved.toDouble());
        else
            QCOMPARE(shop.pathValue(field).toString(), saved.toString());
    }

    // The values lie on both sides of the range, 100,5 being just past the upper end. The labels
    // are matched character by character, including the double spaces inside two of them, and must
    // agree with the labels listed in controlsAsDocumented.
    void percentageOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("GLP 120") << "edtglp" << "120" << "Percentual do GLP derivado de petróleo no produto GLP";
        QTest::newRow("GNn 100,5") << "edtglgn" << "100,5" << "Percentual de Gas Natural  Nacional GLGNn para o produto GLP";
        QTest::newRow("GNi -1") << "edtglgi" << "-1" << "Percentual de Gas Natural Importado  GLGNi para o produto GLP";
    }

    // A percentage past 100 or below 0 stops the save before anything is
    // written, naming its box.
    void percentageOutOfRangeWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        // Covers both databases, so the final comparison proves that none of the three tables
        // changed, whichever of them the save would have written first.
        auto stored = [&] {
            QVariantMap all = snapshot(shop.dm().dbdados, {"path"});
            all.insert(snapshot(shop.dm().dbdadosbd, {"sistema", "confignf"}));
            return all;
        };
        const QVariantMap before = stored();
        Tfrmetiquetadora form;
        form.show();
        // A minus sign cannot be typed: it comes from elsewhere (a paste).
        edit(form, box.toLatin1().constData())->setText(typed);
        // Gives the save something valid to write. With the percentage as the only change, an
        // unchanged database would say less about the order of checking and writing.
        edit(form, "edtmascara")->setText("NOVA");
        click(form, "btsalvar");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].startsWith(label), qPrintable(shop.ui.errors[0]));
        QVERIFY(form.isVisible());
        QCOMPARE(stored(), before);
    }

    void lpgPercentages_data() { addEngineRows(); }

    // One decimal comma while typed, kept as typed on leaving; stored as the number.
    void lpgPercentages()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* glp = edit(form, "edtglp");
        glp->setFocus();
        glp->clear();
        // The letter is refused while the comma is kept, leaving 12,5.
        QTest::keyClicks(glp, "1a2,5");
        QCOMPARE(glp->text(), QString("12,5"));
        QTest::keyClick(glp, Qt::Key_Tab);
        QCOMPARE(glp->text(), QString("12,5"));
        auto* glgn = edit(form, "edtglgn");
        // Tab has to lead from the first percentage to the second; the steps that follow use this
        // box as the one with the focus.
        QCOMPARE(QApplication::focusWidget(), glgn);
        glgn->clear();
        // Enter leaves the cleared box empty instead of filling in a 0. The 0 appears only in the
        // stored column, compared below.
        QTest::keyClick(glgn, Qt::Key_Return);
        QCOMPARE(glgn->text(), QString());
        saveAndClose(shop, form);
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("pglp").toDouble(), 12.5);
        QCOMPARE(confignf.value("pgnn").toDouble(), 0.0);
        // The untouched third percentage keeps its 69.5. The three stored values now add up to 82,
        // so the save checks each percentage for itself and does not ask for a total of 100.
        QCOMPARE(confignf.value("pgni").toDouble(), 69.5);
    }

    // Only the three LPG boxes have keys of their own: the focus colour,
    // Enter/Down/Up and F2 for the preview option. Esc is "ESC - Cancelar"
    // wherever the focus is.
    void keysOnlyInTheLpgBoxes()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* preview = child<QCheckBox>(form, "cbpreview");
        auto* glgn = edit(form, "edtglgn");
        glgn->setFocus();
        // Focus may arrive only after pending events are handled, so the check is retried for a
        // while instead of being made once.
        QTRY_COMPARE(QApplication::focusWidget(), glgn);
        // The colours are inverted compared with the usual highlight: the LPG box with the focus
        // has the application's normal background, while one without it has the inactiveBorder
        // colour.
        QCOMPARE(glgn->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
        QCOMPARE(edit(form, "edtglp")->palette().color(QPalette::Base), inactiveBorder);

        // F2 is pressed twice, so it is seen to switch the option on and off again. The option has
        // to end unchecked, because the loop further down takes a checked box as a sign that F2
        // worked where it should not.
        QTest::keyClick(glgn, Qt::Key_F2);
        QVERIFY(preview->isChecked());
        QCOMPARE(QApplication::focusWidget(), glgn);
        QTest::keyClick(glgn, Qt::Key_F2);
        QVERIFY(!preview->isChecked());
        // Down and Up walk through the LPG boxes in order: from edtglgn to edtglgi, back, and then
        // on to edtglp.
        QTest::keyClick(glgn, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtglgi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), glgn);
        QTest::keyClick(glgn, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), edit(form, "edtglp"));

        // Elsewhere the other keys do nothing, and Esc leaves too: with a
        // change typed it asks first, and the operator stays.
        edit(form, "edtmascara")->setText("NAO SALVA");
        // Presses Esc and checks that one question is asked and that answering no keeps the form
        // open. The answer must be queued before the key press, because the question is answered
        // while the key is being handled. Old alerts are cleared first so that the count of 1
        // belongs to this press. A failing check returns from the lambda alone, which is why
        // callers ask currentTestFailed() afterwards.
        const auto escapeAsksAndStays = [&](QWidget* w, const char* name) {
            shop.ui.alerts.clear();
            shop.ui.alertAnswers.clear();
            shop.ui.alertAnswers << false;
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(shop.ui.alerts.size() == 1, name);
            QVERIFY2(shop.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")), name);
            QVERIFY2(form.isVisible(), name);
        };
        for (const char* name : {"edtqualidade", "edtmascara", "edthostftp", "edtintervalo", "edtvarreduradfe"}) {
            QLineEdit* e = edit(form, name);
            e->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), e);
            // Enter is among the keys: the form must still be open afterwards, so it may neither
            // save nor close from these boxes. The checks after Esc confirm that the focus has not
            // moved and that F2 left the preview option alone.
            for (auto key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up})
                QTest::keyClick(e, key);
            escapeAsksAndStays(e, name);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(QApplication::focusWidget() == e, name);
            QVERIFY2(!preview->isChecked(), name);
            // No focus colour: the box keeps the idle colour with the focus.
            QCOMPARE(e->palette().color(QPalette::Base), QColor(0xF4, 0xF7, 0xFC));
        }
        // The typed text has survived five refused Esc presses, so answering no discards nothing.
        QCOMPARE(edit(form, "edtmascara")->text(), QString("NAO SALVA"));
        // The same question has to come from a list too, where Esc could be handled by the control
        // itself.
        escapeAsksAndStays(list(form, "cbmodelobalanca"), "cbmodelobalanca");
        if (QTest::currentTestFailed())
            return;

        // Esc in an LPG box, the change dropped, leaves without saving.
        auto* glgi = edit(form, "edtglgi");
        glgi->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), glgi);
        shop.ui.alertAnswers.clear();
        // This time the answer is yes. The form closes as rejected, and the mask in the database
        // is still the old one although the box had been changed.
        shop.ui.alertAnswers << true;
        QTest::keyClick(glgi, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(sistemaValue(shop, "balanca_mascara_leitura").toString(), QString("20CCCCTTTTTTDV"));
    }

    // Number boxes drop every character that is not a digit and keep the rest in order: 1-5 min
    // leaves 15. The minus sign goes as well, so a negative number cannot be typed there. The text
    // boxes must come out exactly as typed, including the blank, quotes and semicolon in the
    // password row.
    void digitFilters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quality") << "edtqualidade" << "4x5," << "45";
        QTest::newRow("DFE interval") << "edtvarreduradfe" << "1-5 min" << "15";
        QTest::newRow("FTP port") << "edtportaftp" << "21a" << "21";
        QTest::newRow("MGM port") << "edtmgm_porta" << ":8080" << "8080";
        // Hosts, users and passwords hold letters and signs.
        QTest::newRow("FTP host") << "edthostftp" << "ftp.loja-1.com.br" << "ftp.loja-1.com.br";
        QTest::newRow("FTP user") << "edtuserftp" << "Usuario_Loja 2" << "Usuario_Loja 2";
        QTest::newRow("FTP password") << "edtsenhaftp" << "P@ss 'w\"d;" << "P@ss 'w\"d;";
        QTest::newRow("camera address") << "edtendereco_camera" << "http://cam/a.jpg?q=1" << "http://cam/a.jpg?q=1";
        QTest::newRow("scale port") << "edtporta_balanca" << "/dev/ttyS0" << "/dev/ttyS0";
    }

    void digitFilters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        QLineEdit* e = edit(form, box.toLatin1().constData());
        e->clear();
        QTest::keyClicks(e, typed);
        // Compared right after typing, without leaving the box or saving, so the filter has to act
        // on the keys themselves.
        QCOMPARE(e->text(), shown);
    }

    void hostileTextStoredVerbatim_data() { addEngineRows(); }

    // Quotes, statement ends and comments in every box are values, nothing more.
    void hostileTextStoredVerbatim()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        // An apostrophe ends a text literal in SQL, and the double quote, backslash and double
        // dash have meanings of their own there. These texts come back unchanged only if they
        // reach the database as values and not as part of the statement.
        const QList<QPair<const char*, QString>> typed{
            {"edtmascara", "20'C\";--DV"},
            {"edtendereco_camera", "http://x/'); drop table path;--"},
            {"edtporta_balanca", "COM1';--"},
            {"edthostftp", "h'ost\"; --"},
            {"edtuserftp", "o'neil\\"},
            {"edtsenhaftp", "'; delete from path;"},
            {"edtmgm_host", "mgm' or '1'='1"},
        };
        for (const auto& [box, text] : typed) {
            edit(form, box)->clear();
            // Typed key by key, so the texts also pass through whatever filtering the boxes apply
            // to keys; a filter that dropped a quote would show up in the comparisons below.
            QTest::keyClicks(edit(form, box), text);
        }
        child<QCheckBox>(form, "cbcadastrar")->setChecked(true);
        saveAndClose(shop, form);
        QCOMPARE(sistemaValue(shop, "balanca_mascara_leitura").toString(), QString("20'C\";--DV"));
        const QVariantMap path = shop.path();
        // One of the texts is a delete statement and another a drop of this very table, so the
        // table and its single row must still be there before the columns are compared.
        QCOMPARE(path.value("#rows").toInt(), 1);
        QCOMPARE(path.value("camera_host_ip").toString(), QString("http://x/'); drop table path;--"));
        QCOMPARE(path.value("balanca_checkout_porta").toString(), QString("COM1';--"));
        QCOMPARE(path.value("reza_ftp_host").toString(), QString("h'ost\"; --"));
        QCOMPARE(path.value("reza_ftp_user").toString(), QString("o'neil\\"));
        QCOMPARE(path.value("reza_ftp_senha").toString(), QString("'; delete from path;"));
        QCOMPARE(path.value("mgm_host").toString(), QString("mgm' or '1'='1"));
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QVERIFY(confignf.value("compra_cadastrar_automatico").toBool());
    }

    void everyBoundColumnRoundTrips_data() { addEngineRows(); }

    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addShopRecords(shop);
        // The complete list of columns that this screen writes, as table.column in lower case. A
        // control bound to a new field needs its column added here, or the comparison at the end
        // fails because of the extra entry.
        QStringList expected{"sistema.balanca_mascara_leitura", "confignf.compra_cadastrar_automatico",
                             "confignf.pglp", "confignf.pgnn", "confignf.pgni"};
        for (const char* field :
             {"CAMERA_Host_IP", "CAMERA_qualidade", "Balanca_Checkout_porta", "Balanca_Checkout_modelo",
              "Balanca_Checkout_porta_Baud", "Balanca_Checkout_intervalo", "Balanca_Checkout_Data_bits",
              "Balanca_Checkout_Paridade", "Balanca_Checkout_Stop_bits", "Balanca_Checkout_Handshack",
              "Alterar_qtde_produto", "preview", "REZA_Integrar", "DFE_Integrar", "REZA_DFE_Intervalo",
              "REZA_FTP_Host", "REZA_FTP_User", "REZA_FTP_senha", "REZA_FTP_Porta", "MGM_Host", "MGM_Porta",
              "CA_infos_prod", "Financeiro_obs_busca", "alerta_aniver"})
            expected << "path." + QString(field).toLower();
        // The comparison of the two lists depends on order, so the names are sorted instead of
        // being left in the order they are written above.
        expected.sort();

        Tfrmetiquetadora form;
        form.show();
        auto stored = [&] {
            QVariantMap all = snapshot(shop.dm().dbdados, {"path"});
            all.insert(snapshot(shop.dm().dbdadosbd, {"sistema", "confignf"}));
            return all;
        };
        // Taken after show(), unlike in untouchedSaveStoresWhatWasThere, so the differences are
        // those made by filling in and saving.
        const QVariantMap before = stored();
        fillEveryBoundControl(form);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // Works in both directions. A missing name means that a control did not reach its column;
        // an extra name means that the save changed something it should leave alone. A column
        // counts only when its value differs, so each control has to be given something other than
        // what was loaded.
        QCOMPARE(changedColumns(before, stored()), expected);
    }

    void refusedStatementLeavesNothingHalfStored_data() { addEngineRows(); }

    // The shop's two statements run in one transaction before this
    // terminal's record: when the second is refused, nothing is stored.
    void refusedStatementLeavesNothingHalfStored()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addShopRecords(shop);
        shop.terminal.setPath({{"MGM_Host", "antes"}});
        const QVariantMap pathBefore = shop.path();
        Tfrmetiquetadora form;
        form.show();
        edit(form, "edtmascara")->setText("NOVA");
        edit(form, "edtmgm_host")->setText("depois");
        // The table is renamed only now, because the form needs it while loading. The statement on
        // sistema can still succeed and the one on confignf cannot, which is exactly the
        // half-finished state the transaction has to undo.
        shop.systemSql("alter table confignf rename to confignf_fora");
        click(form, "btsalvar");
        // The name is put back before the first check. A failing check ends the test at once, and
        // the second save below needs the table again.
        shop.systemSql("alter table confignf_fora rename to confignf");
        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY(form.isVisible());
        // The old mask shows that the first statement was rolled back; the unchanged path record
        // below shows that the terminal's part was not written either.
        QCOMPARE(sistemaValue(shop, "balanca_mascara_leitura").toString(), QString("20CCCCTTTTTTDV"));
        QCOMPARE(shop.path(), pathBefore);

        // Saved again, everything goes.
        shop.ui.errors.clear();
        saveAndClose(shop, form);
        // Nothing was typed again between the two saves. A refused save must therefore keep both
        // the boxes and the knowledge that they were changed, otherwise the second save would have
        // nothing to write.
        QCOMPARE(sistemaValue(shop, "balanca_mascara_leitura").toString(), QString("NOVA"));
        QCOMPARE(shop.pathValue("MGM_Host").toString(), QString("depois"));
    }

    // The buttons of the label layouts and the purchase settings open those
    // screens by name; nothing reloads here afterwards.
    void subScreenButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::newRow("label layouts") << "btmodelos_etiquetas" << "Tfrmconfetq";
        QTest::newRow("purchase settings") << "btnconfigcompras" << "Tfrmconfigcompras";
    }

    void subScreenButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, screen);
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        form.show();
        edit(form, "edtmgm_host")->setText("digitado");
        QString opened;
        // The handler has to be queued before the click, because the click does not return until
        // the sub-screen is closed. It notes the class name and rejects the dialog; if no screen
        // opens, the name stays empty and the check below fails.
        shop.ui.modalHandlers.enqueue([&](QDialog& sub) {
            opened = sub.metaObject()->className();
            sub.reject();
        });
        click(form, button.toLatin1().constData());
        // The class name reported by Qt includes the namespace, so only its end is compared.
        QVERIFY2(opened.endsWith(screen), qPrintable(opened));
        QVERIFY(form.isVisible());
        // The text was typed but not saved. A reload on return would have replaced it with the
        // stored value.
        QCOMPARE(edit(form, "edtmgm_host")->text(), QString("digitado"));
    }

    // The menu's entry creates this screen.
    void openedFromTheRegistry()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        QString opened;
        shop.ui.modalHandlers.enqueue([&](QDialog& screen) {
            opened = screen.metaObject()->className();
            // Leaving the screen from inside the handler is what lets openScreen() return; without
            // it the call below would wait on the open dialog.
            click(screen, "btvolta");
        });
        const auto& entry = zop::screens::screenEntry("Tfrmetiquetadora");
        // Tested before the caption is read, since taking a value out of an empty optional is
        // undefined behaviour.
        QVERIFY(entry.menu.has_value());
        QCOMPARE(QString::fromUtf8(entry.menu->caption), QString("Configurações Gerais"));
        // The screen was left with its cancel button, and openScreen() reports that as false.
        QVERIFY(!zop::screens::openScreen("Tfrmetiquetadora", nullptr));
        QCOMPARE(opened, QString("zop::screens::Tfrmetiquetadora"));
    }

    void controlsAsDocumented()
    {
        Shop shop(Engine::Sqlite);
        addShopRecords(shop);
        Tfrmetiquetadora form;
        QCOMPARE(form.windowTitle(), QString("Periféricos adicionais"));
        auto* titulo = child<QLabel>(form, "titulo");
        QCOMPARE(titulo->text(), QString("CONFIGURAÇÕES GERAIS"));
        QCOMPARE(titulo->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        const QList<QPair<const char*, int>> lengths{
            {"edtqualidade", 20}, {"edtendereco_camera", 200}, {"edtporta_balanca", 20}, {"edtintervalo", 20},
            {"edtmgm_host", 50}, {"edtmgm_porta", 8}, {"edtmascara", 30}, {"edtvarreduradfe", 20},
            {"edthostftp", 50}, {"edtportaftp", 8}, {"edtuserftp", 30}, {"edtsenhaftp", 30},
        };
        // Measured before show(), when the limits are those set on the controls themselves. Two of
        // them are measured again at the end of the test, once the record has been loaded.
        for (const auto& [box, length] : lengths)
            QCOMPARE(zop::screens::typingLimit(*edit(form, box)), length);
        // Order and number of the items matter as much as their texts, because the database holds
        // positions. New items belong at the end, and the empty last item of the stop bits list
        // must stay, since position 3 may be stored.
        QCOMPARE(items(list(form, "cbmodelobalanca")),
                 QStringList({"Nenhum", "Filizola", "Toledo", "Toledo2090", "Toledo2180", "Urano", "LucasTec",
                              "Magna", "Digitron", "Magellan", "UranoPOP", "Lider", "Rinnert", "Muller", "Saturno",
                              "AFTS", "Generica", "Libratek"}));
        QCOMPARE(items(list(form, "cbbaudbalanca")),
                 QStringList({"2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600", "115200"}));
        QCOMPARE(items(list(form, "cbdatabits")), QStringList({"5", "6", "7", "8"}));
        QCOMPARE(items(list(form, "cbparidade")), QStringList({"none", "odd", "even", "mark", "space"}));
        QCOMPARE(items(list(form, "cbstopbits")), QStringList({"s1", "s1,5", "s2", ""}));
        QCOMPARE(items(list(form, "cbhand")), QStringList({"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"}));
        QCOMPARE(items(list(form, "cb_aniver")),
                 QStringList({"Nunca", "Somente se for no dia", "Uma semana antes", "Duas semanas Antes",
                              "Um Mês antes", "Sempre"}));
        const QList<QPair<const char*, const char*>> captions{
            {"btcamera", "Testar"}, {"btbalanca", "Testar"}, {"btnconfigcompras", "Configurações COMPRAS"},
            {"btmodelos_etiquetas", "Modelos de etiquetas"}, {"btsalvar", "&Salvar"}, {"btvolta", "ESC - Cancelar"},
        };
        for (const auto& [button, caption] : captions)
            QCOMPARE(child<QPushButton>(form, button)->text(), QString(caption));
        const QList<QPair<const char*, const char*>> checks{
            {"cbcadastrar", "Cadastrar produto com código de barras ao carregar o XML de compra"},
            {"cbestoque", "Estoque de produtos editável por cadastro"},
            {"cbpreview", "F2 - Mostrar preview antes de imprimir ( Impressora do windows )"},
            {"cb_infos", "Apresentar Informações complementares do produto na busca"},
            {"cb_obs_finan", "Apresentar Observações de títulos no financeiro nas telas principais de busca"},
            {"cbnapp", "Integrar com REZA"}, {"cbdfe", "Habilitar DFE"},
        };
        for (const auto& [box, caption] : checks)
            QCOMPARE(child<QCheckBox>(form, box)->text(), QString(caption));
        const QList<QPair<const char*, const char*>> groups{
            {"gbcamera", "Camera IP"}, {"gbbalanca", "Balança de CHECKOUT ( Serial )"},
            {"gbglp", "Composição de produtos GLP (ANP  210203001)"}, {"gbetiquetadora", "Balança etiquetadora"},
            {"gbmascara", "Máscara da pesagem - Etiqueta da balança"},
            {"gbintegracao", "Comunicação com o Módulo Gerenciador de Monitoramento"},
        };
        for (const auto& [group, title] : groups)
            QCOMPARE(child<QGroupBox>(form, group)->title(), QString(title));
        // Each box and list is named by the label beside it.
        const QList<QPair<const char*, const char*>> labels{
            {"edtqualidade", "Qualidade"}, {"edtendereco_camera", "Endereço da câmera"},
            {"edtporta_balanca", "Porta"}, {"cbmodelobalanca", "Modelo da balança"},
            {"cbbaudbalanca", "Velocidade (BAUD)"}, {"edtintervalo", "Intervalo de leitura(ms)"},
            {"cbdatabits", "Data Bits"}, {"cbparidade", "Parity"}, {"cbstopbits", "Stop Bits"},
            {"cbhand", "Handshaking"},
            {"edtglp", "Percentual do GLP derivado de petróleo no produto GLP"},
            {"edtglgn", "Percentual de Gas Natural  Nacional GLGNn para o produto GLP"},
            {"edtglgi", "Percentual de Gas Natural Importado  GLGNi para o produto GLP"},
            {"cb_aniver", "Alertar aniversários de Cliente antecipamente em quanto tempo"},
            {"edtmgm_host", "HOST/IP do MGM"}, {"edtmgm_porta", "Porta"},
            {"edtvarreduradfe", "Intervalo (Min)"}, {"edthostftp", "HOST do FTP"}, {"edtportaftp", "Porta"},
            {"edtuserftp", "Usuário"}, {"edtsenhaftp", "Senha"},
        };
        // Several labels have the same text, Porta for instance, so labels are found through the
        // control they are the buddy of. All matches are collected: a control with no label and
        // one with two fail alike. A misspelt control name fails as well, because the search then
        // yields null and matches every label without a buddy.
        for (const auto& [control, text] : labels) {
            QStringList found;
            for (auto* l : form.findChildren<QLabel*>())
                if (l->buddy() == form.findChild<QWidget*>(control))
                    found << l->text();
            QCOMPARE(found, QStringList{text});
        }
        // Shown, the boxes are bounded by their fields too, and the password is masked.
        form.show();
        // The tighter of the two limits applies once the form is shown: the camera address goes
        // from 200 to 100 characters and the mask from 30 to 20.
        QCOMPARE(zop::screens::typingLimit(*edit(form, "edtendereco_camera")), 100);
        QCOMPARE(zop::screens::typingLimit(*edit(form, "edtmascara")), 20);
        QCOMPARE(edit(form, "edtsenhaftp")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit(form, "edthostftp")->echoMode(), QLineEdit::Normal);
    }
};

#include "support/testmain.h"
// Expands to the main() that creates the application and runs the slots. Because the class with
// Q_OBJECT is declared in this source file and not in a header, the generated moc code has to be
// included after it, or its meta-object would be missing when linking.
QTEST_MAIN(TstFrmetiquetadora)
#include "tst_frmetiquetadora.moc"
