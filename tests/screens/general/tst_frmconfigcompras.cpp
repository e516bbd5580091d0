// The purchase settings screen worked as an operator works it: the
// administrator's code first, then the settings of `confignf`, read back
// with plain SQL on both engines.
#include "support/roundtrip.h"
#include "support/shop.h"

#include "screens/general/frmconfigcompras.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmconfigcompras;

namespace {

// Compared in full with the alert's message, so a change in the screen's wording, even of one
// letter, fails the tests of refused codes.
const QString wrongCode = QStringLiteral("Configuração Habilitada somente para o administrador");
// Kept in lower case, so each unlock with it also passes through the box's change to capitals. It
// opens the screen only while the settings keep their starting codes;
// codesFollowTheProgramsSettings replaces them, and there it is refused.
const QString firstCode = QStringLiteral("wubqazt@80923661158");

// The check boxes and their fields, as the screen documents them.
const QList<QPair<const char*, const char*>> purchaseChecks{
    {"cbmargem", "Compra_Atualizar_Preco_Pela_Venda"},
    {"CB_custo", "altera_custo"},
    {"cb_venda", "altera_venda"},
    {"cbmargempadrao", "margempadrao"},
    {"cb_zera_margem", "margem_zerada"},
};

// Everything that stays hidden until the code is accepted. Label1 and edtuser are left out because
// they go the other way, visible while locked and hidden afterwards.
const QStringList settingsControls{"cbmargem", "CB_custo", "cb_venda", "cbmargempadrao",
                                   "edtmargempadrao", "cb_zera_margem", "btnsalva"};

// Types a code into the box and confirms it with Enter.
void typeCode(Tfrmconfigcompras& form, const QString& code)
{
    auto* box = child<QLineEdit>(form, "edtuser");
    // A refused code stays in the box, so without this a second attempt in the same test would be
    // appended to the first.
    box->clear();
    // Key events pass through the box's own input handling, which setText would partly bypass. An
    // empty code sends no keys at all, so Enter then confirms an empty box.
    QTest::keyClicks(box, code);
    QTest::keyClick(box, Qt::Key_Return);
}

void unlock(Tfrmconfigcompras& form)
{
    typeCode(form, firstCode);
    // qFatal ends the whole test program. A QVERIFY here would only return from this helper, and
    // the calling test would go on with a locked screen.
    if (form.locked())
        qFatal("the administrator's code did not unlock the screen");
}

QLineEdit* margin(QWidget& form)
{
    return child<QLineEdit>(form, "edtmargempadrao");
}

// Only clicks the button. The outcome is left to the caller, because a save may either close the
// form as accepted or leave it open with an error.
void save(QWidget& form)
{
    QTest::mouseClick(child<QPushButton>(form, "btnsalva"), Qt::LeftButton);
}

// Stores one record with mixed flags, so that a control bound to the wrong column is likelier to
// show. The margin is a QVariant because loadsAndSaves also stores a null in it.
void addRecord(Shop& shop, bool margempadrao, const QVariant& margem)
{
    shop.systemSql("insert into confignf (Compra_Atualizar_Preco_Pela_Venda, altera_custo, altera_venda, "
                   "margempadrao, margem, margem_zerada) values (?, ?, ?, ?, ?, ?)",
                   {true, false, true, margempadrao, margem, false});
}

} // namespace

// Each test declares its Shop before the form, and C++ destroys locals in reverse order, so the
// form goes first while the shop still exists. Keep that order in new tests. A slot ending in
// _data supplies the rows for the slot of the same name, which then runs once per row.
class TstFrmconfigcompras : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. The forms are locals of the
    // tests and are gone by then, so a window found here was left open by something else.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    void controlsAsDocumented()
    {
        Shop shop(Engine::Sqlite);
        Tfrmconfigcompras form;
        QCOMPARE(form.windowTitle(), QString("Configurações Compras"));
        QCOMPARE(child<QLabel>(form, "Label1")->text(),
                 QString("Digite a senha do administrador do banco de dados e confirme (ENTER)"));
        QCOMPARE(child<QCheckBox>(form, "cbmargem")->text(),
                 QString("Atualizar a margem de venda pelo percentual do cadastro de produtos no módulo de COMPRAS"));
        QCOMPARE(child<QCheckBox>(form, "CB_custo")->text(),
                 QString("Altera o custo no cadastro de produtos quando a comprar for baixada no módulo de COMPRAS"));
        QCOMPARE(child<QCheckBox>(form, "cb_venda")->text(),
                 QString("Altera valor de venda no cadastro de produtos quando a comprar for baixada no módulo de COMPRAS"));
        // The 37 blanks in this caption make the room in which the separate margin box is laid,
        // ahead of the "%". The geometry checks further down depend on them, so their number
        // cannot change on its own.
        auto* standard = child<QCheckBox>(form, "cbmargempadrao");
        QCOMPARE(standard->text(), "Usar margem Padrão de" + QString(37, ' ') + "%");
        QCOMPARE(standard->toolTip(),
                 QString("será aplicada quando margem do cadastro não for usada e estiver para alterar custo e venda"));
        QCOMPARE(child<QCheckBox>(form, "cb_zera_margem")->text(), QString("Mantem a margem ZERADA"));
        QCOMPARE(child<QPushButton>(form, "btnsalva")->text(), QString("Salvar"));
        QCOMPARE(child<QLineEdit>(form, "edtuser")->echoMode(), QLineEdit::Password);
        QVERIFY(form.findChildren<QPushButton*>().size() == 1); // no leave button

        form.show();
        // Keyboard focus is settled only once the window is active; before that, the focusWidget
        // check below could fail for a correct form.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A window of fixed size has equal minimum and maximum sizes.
        QVERIFY(form.minimumSize() != form.maximumSize()); // resizable
        // Locked: only the code is asked for.
        QVERIFY(form.locked());
        QVERIFY(child<QLabel>(form, "Label1")->isVisible());
        QVERIFY(child<QLineEdit>(form, "edtuser")->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form, "edtuser"));
        // isVisible is false for every child of a window not yet shown, so this loop proves
        // something only after show().
        for (const QString& name : settingsControls)
            QVERIFY2(!form.findChild<QWidget*>(name)->isVisible(), qPrintable(name));

        unlock(form);
        QVERIFY(!child<QLabel>(form, "Label1")->isVisible());
        QVERIFY(!child<QLineEdit>(form, "edtuser")->isVisible());
        for (const QString& name : settingsControls)
            QVERIFY2(form.findChild<QWidget*>(name)->isVisible(), qPrintable(name));

        // The margin box lies in the blanks of its check box's caption, on its line.
        QApplication::processEvents();
        // Controls that have just become visible get their final place from pending layout events,
        // hence the processEvents call before this. Both rectangles are in parent coordinates, so
        // comparing them holds only while the two controls share a parent.
        const QRect box = margin(form)->geometry();
        const QRect check = standard->geometry();
        const QFontMetrics metrics = standard->fontMetrics();
        QStyleOptionButton option;
        option.initFrom(standard);
        option.text = standard->text();
        // The caption starts after the tick mark, at an offset that depends on the style. With a
        // check box at 10 and contents at 20, for example, the text starts at 30.
        const int caption = check.left() + standard->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, standard).left();
        const int afterDe = caption + metrics.horizontalAdvance("Usar margem Padrão de");
        // Dropping the final "%" leaves the words and the blanks, whose width gives the place
        // where "%" is drawn. If the caption starts at 30, the words take 150 and the blanks 148,
        // the gap runs from 180 to 328, and the margin box must lie strictly inside it.
        const int percent = caption + metrics.horizontalAdvance(standard->text().chopped(1));
        QVERIFY2(box.left() > afterDe && box.right() < percent,
                 qPrintable(QString("box from %1 to %2, gap from %3 to %4").arg(box.left()).arg(box.right()).arg(afterDe).arg(percent)));
        QVERIFY(box.width() >= metrics.horizontalAdvance("999,99"));
        QVERIFY(box.top() >= check.top() && box.bottom() <= check.bottom());
        // Resizing the window keeps it there.
        form.resize(form.width() + 200, form.height() + 100);
        QApplication::processEvents();
        // Only the distance between the two is compared, so a resize may move them as long as they
        // move together.
        QCOMPARE(margin(form)->geometry().left() - standard->geometry().left(), box.left() - check.left());
        form.close();
    }

    // The box types capitals, so the code is accepted in any case; it must be
    // the whole code, and each code follows the program's settings.
    void administratorCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("first code in lower case") << firstCode << true;
        QTest::newRow("first code in capitals") << firstCode.toUpper() << true;
        QTest::newRow("second code mixed case") << "Mrv@80923661158" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("wrong") << "ADMIN" << false;
        // This row and the next show that blanks around a code are not trimmed away: a code that
        // is right apart from one blank is refused.
        QTest::newRow("blank before") << " MRV@80923661158" << false;
        QTest::newRow("blank after") << "MRV@80923661158 " << false;
        QTest::newRow("part of a code") << "MRV@8092366115" << false;
    }

    void administratorCodes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        Shop shop(Engine::Sqlite);
        Tfrmconfigcompras form;
        form.show();
        typeCode(form, typed);
        QCOMPARE(!form.locked(), unlocks);
        if (unlocks) {
            QVERIFY(shop.ui.alerts.isEmpty());
        } else {
            // Exactly one alert per refusal, also for the empty row: Enter on an empty box counts
            // as a wrong code and is not ignored.
            QCOMPARE(shop.ui.alerts.size(), 1);
            QCOMPARE(shop.ui.alerts.first().message, wrongCode);
            QCOMPARE(shop.ui.alerts.first().kind, 1);
            QCOMPARE(shop.ui.beeps, 0);
            // The box keeps what was typed, in capitals.
            QCOMPARE(child<QLineEdit>(form, "edtuser")->text(), typed.toUpper());
            QVERIFY(child<QLineEdit>(form, "edtuser")->isVisible());
        }
        form.close();
    }

    void codesFollowTheProgramsSettings()
    {
        Shop shop(Engine::Sqlite);
        {
            // QSettings writes its pending values when it is destroyed, so the inner block makes
            // sure the file holds both new codes before the form is built.
            QSettings ini(shop.dm().appSettings().fileName(), QSettings::IniFormat);
            ini.setValue("senhas/tabela1", "outra@123");
            ini.setValue("senhas/tabela2", "");
        }
        Tfrmconfigcompras form;
        form.show();
        // The starting code must now fail, which shows that a code in the settings replaces it and
        // is not merely added to it.
        typeCode(form, firstCode);
        QVERIFY(form.locked());
        // An empty password in the settings never makes an empty code right.
        typeCode(form, "");
        QVERIFY(form.locked());
        // Checked before the accepted code is typed, so the two alerts belong to the two refusals,
        // one each.
        QCOMPARE(shop.ui.alertMessages(), (QStringList{wrongCode, wrongCode}));
        typeCode(form, "outra@123");
        QVERIFY(!form.locked());
        form.close();
    }

    // Each opening starts locked, and the close box stores nothing.
    void everyOpeningStartsLocked()
    {
        Shop shop(Engine::Sqlite);
        addRecord(shop, false, 0);
        const QVariantMap before = shop.confignf();
        {
            Tfrmconfigcompras form;
            form.show();
            unlock(form);
            // The record holds false here, so a close that stored the settings would change it and
            // fail the comparison with the earlier reading.
            child<QCheckBox>(form, "CB_custo")->setChecked(true);
            form.close();
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
        QCOMPARE(shop.confignf(), before);
        // A second form object, built after the first was unlocked and destroyed. It must not
        // inherit the unlocked state.
        Tfrmconfigcompras again;
        again.show();
        QVERIFY(again.locked());
        QVERIFY(!child<QCheckBox>(again, "CB_custo")->isVisible());
        again.close();
    }

    void loadsAndSaves_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("stored");  // margem in the record
        QTest::addColumn<QString>("shown");    // the margin box after loading
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            // addRow formats its name like printf and needs a char pointer, so the bytes are held
            // in a variable that outlives the calls below.
            const QByteArray n = engineName(e).toLatin1();
            // The box shows a decimal comma and no needless decimals: 12.5 becomes "12,5" and 30.0
            // becomes "30". A null margin reads as "0", the same as a stored zero.
            QTest::addRow("%s 12.5", n.constData()) << e << QVariant(12.5) << "12,5";
            QTest::addRow("%s 0", n.constData()) << e << QVariant(0.0) << "0";
            QTest::addRow("%s 30", n.constData()) << e << QVariant(30.0) << "30";
            QTest::addRow("%s null", n.constData()) << e << QVariant() << "0";
        }
    }

    void loadsAndSaves()
    {
        QFETCH(Engine, engine);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        Shop shop(engine);
        addRecord(shop, true, stored);
        Tfrmconfigcompras form;
        form.show();
        // Checked before the unlock, so an error from opening the screen is not mistaken for one
        // from the save.
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        unlock(form);
        QVERIFY(child<QCheckBox>(form, "cbmargem")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "CB_custo")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cb_venda")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbmargempadrao")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "cb_zera_margem")->isChecked());
        QCOMPARE(margin(form)->text(), shown);

        // Turns every flag round from what was loaded: true, false, true, true, false becomes
        // false, true, false, false, true. A column the save leaves out would keep its old value
        // and be caught.
        for (const auto& [box, field] : purchaseChecks)
            child<QCheckBox>(form, box)->toggle();
        // The loop has just cleared this box, and with it clear the save stores a margin of 0. It
        // is ticked again so that 7,25 reaches the record.
        child<QCheckBox>(form, "cbmargempadrao")->setChecked(true);
        margin(form)->setText("7,25");
        save(form);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap confignf = shop.confignf();
        // One row means the save changed the existing record and did not insert a second one.
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QCOMPARE(confignf.value("compra_atualizar_preco_pela_venda").toBool(), false);
        QCOMPARE(confignf.value("altera_custo").toBool(), true);
        QCOMPARE(confignf.value("altera_venda").toBool(), false);
        QCOMPARE(confignf.value("margempadrao").toBool(), true);
        QCOMPARE(confignf.value("margem_zerada").toBool(), true);
        QCOMPARE(confignf.value("margem").toDouble(), 7.25);
    }

    // What the margin box stores, by the state of "Usar margem Padrão de".
    void marginStored_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("margem");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1();
            QTest::addRow("%s 12,5", n.constData()) << e << true << "12,5" << 12.5;
            QTest::addRow("%s unchecked", n.constData()) << e << false << "12,5" << 0.0;
            // With the box unchecked the typed text is not read as a number, so even "doze" saves
            // without error and stores 0. The same text with the box checked is refused in
            // marginThatIsNoNumberWritesNothing.
            QTest::addRow("%s unchecked, no number", n.constData()) << e << false << "doze" << 0.0;
            QTest::addRow("%s empty", n.constData()) << e << true << "" << 0.0;
            // Blanks around the number are ignored, unlike those around the administrator's code:
            // " 40 " is stored as 40.
            QTest::addRow("%s whole", n.constData()) << e << true << " 40 " << 40.0;
        }
    }

    void marginStored()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, standard);
        QFETCH(QString, typed);
        QFETCH(double, margem);
        Shop shop(engine);
        // The record starts with the opposite flag and a margin of 99, which no row expects, so
        // both columns must really be written for a row to pass.
        addRecord(shop, !standard, 99.0);
        Tfrmconfigcompras form;
        form.show();
        unlock(form);
        child<QCheckBox>(form, "cbmargempadrao")->setChecked(standard);
        margin(form)->setText(typed);
        save(form);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(shop.confignf().value("margem").toDouble(), margem);
        QCOMPARE(shop.confignf().value("margempadrao").toBool(), standard);
    }

    // A margin that is no number stops the save before it writes: the error
    // names the box, and the screen stays open with what was typed.
    void marginThatIsNoNumberWritesNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typed");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray n = engineName(e).toLatin1();
            QTest::addRow("%s letters", n.constData()) << e << "doze";
            // Only the comma separates decimals. "12.5" is refused outright, neither read as 12.5
            // nor taken as 125.
            QTest::addRow("%s point", n.constData()) << e << "12.5";
            QTest::addRow("%s two commas", n.constData()) << e << "1,2,5";
        }
    }

    void marginThatIsNoNumberWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, typed);
        Shop shop(engine);
        addRecord(shop, false, 3.0);
        const QVariantMap before = shop.confignf();
        Tfrmconfigcompras form;
        form.show();
        unlock(form);
        // A second, valid change beside the bad margin: if the save wrote the flags before it
        // checked the number, the comparison with the earlier record would show it.
        child<QCheckBox>(form, "CB_custo")->setChecked(true);
        // Needed for the error to arise at all, since the margin's text is ignored while this box
        // is unchecked.
        child<QCheckBox>(form, "cbmargempadrao")->setChecked(true);
        margin(form)->setText(typed);
        save(form);
        QCOMPARE(shop.ui.errors.size(), 1);
        // Only the start of the message is fixed, the field's name and the typed text in quotes;
        // the wording after it may change freely.
        QVERIFY2(shop.ui.errors.first().startsWith("Margem padrão: '" + typed + "'"), qPrintable(shop.ui.errors.first()));
        QVERIFY(form.isVisible());
        QCOMPARE(margin(form)->text(), typed);
        QCOMPARE(shop.confignf(), before);
        form.close();
    }

    // A shop whose confignf has no record yet gets one.
    void tableWithoutRecordGetsOne_data() { addEngineRows(); }

    void tableWithoutRecordGetsOne()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        // No addRecord comes before this, so the form opens on an empty table and must show a
        // margin of 0 without an error.
        Tfrmconfigcompras form;
        form.show();
        unlock(form);
        QCOMPARE(margin(form)->text(), QString("0"));
        child<QCheckBox>(form, "cb_zera_margem")->setChecked(true);
        save(form);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        const QVariantMap confignf = shop.confignf();
        // Exactly one row: the save has to insert when there is nothing to update, and do so once.
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        QVERIFY(confignf.value("margem_zerada").toBool());
        QCOMPARE(confignf.value("margem").toDouble(), 0.0);
    }

    // Every bound control against the columns the save may change.
    void roundTripOfEveryBoundControl_data() { addEngineRows(); }

    void roundTripOfEveryBoundControl()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        addRecord(shop, false, 0.0);
        Tfrmconfigcompras form;
        form.show();
        unlock(form);
        // Taken after loading and unlocking, just before the controls are filled, so the
        // differences found below come from the fill and the save alone.
        const QVariantMap before = snapshot(shop.dm().dbdadosbd, {"confignf"});
        fillEveryBoundControl(form);
        save(form);
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        // The list works both ways: a bound column that did not change fails it, and so does a
        // change in another column of confignf. List comparison respects order, so a new column
        // must be put in its alphabetical place.
        QCOMPARE(changedColumns(before, snapshot(shop.dm().dbdadosbd, {"confignf"})),
                 (QStringList{"confignf.altera_custo", "confignf.altera_venda",
                              "confignf.compra_atualizar_preco_pela_venda", "confignf.margem",
                              "confignf.margem_zerada", "confignf.margempadrao"}));
    }
};

#include "support/testmain.h"
// The test class is declared in this source file, so its moc output has to be included here as
// well, after the class; without it the program would not link.
QTEST_MAIN(TstFrmconfigcompras)
#include "tst_frmconfigcompras.moc"
