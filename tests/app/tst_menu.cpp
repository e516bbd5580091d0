// The main menu as the operator works it: its buttons, keys, caption and
// the guard of the settings areas.
#include "support/scriptedui.h"
#include "support/testdb.h"

#include "app/frmprinc.h"
#include "version.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zop;
using zop::test::ScriptedUi;
using zop::test::TestTerminal;

// Works the main menu window by keyboard and mouse and checks where each press leads. Every test
// builds its own Tfrmprinc, and those whose clicks may reach beyond the menu first set up a
// ScriptedUi, which records alerts, beeps and the titles of modal windows, and often a
// TestTerminal that decides whether the database can be reached. The guard is tried in two stages:
// without a database a guarded button must stop at the connection alert, and with one it must ask
// for an operator. A test that shows the form has to close it, or cleanup fails.
class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsInTheirOrder();
    void captionCarriesTheFourPartVersion();
    void fixedSizeWithOnlyACloseBox();
    void upAndDownMoveTheFocus();
    void enterPressesTheFocusedButton();
    void escEndsTheProgramAtOnce();
    void closeButtonEndsTheProgram();
    void acceleratorPressesBancoDeDados();
    void guardedButtonsStopAtTheConnectionAlert_data();
    void guardedButtonsStopAtTheConnectionAlert();
    void unguardedButtonsNeitherConnectNorAsk_data();
    void unguardedButtonsNeitherConnectNorAsk();
    void guardedButtonAsksForAnOperatorOnceConnected();
    void cleanup();

private:
    QStringList buttonOrder(const Tfrmprinc& form) const;
};

// Walks the layout from first item to last and writes each button as name=text, for example
// btnfce=NFCe. Items that are not buttons, such as the title label at index 0, are skipped.
QStringList MenuTest::buttonOrder(const Tfrmprinc& form) const
{
    QStringList names;
    for (int i = 0; i < form.layout()->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(form.layout()->itemAt(i)->widget()))
            names << b->objectName() + QLatin1Char('=') + b->text();
    return names;
}

void MenuTest::buttonsInTheirOrder()
{
    Tfrmprinc form;
    const QStringList expected{
        QStringLiteral("btdados=&Banco de dados"),
        QStringLiteral("btta=Terminal de Atendimento e vendas"),
        QStringLiteral("btnfce=NFCe"),
        QStringLiteral("btconfignfe=NFe"),
        QStringLiteral("btnfe=Documentos fiscais eletrônicos"),
        QStringLiteral("btetiquetadora=Configurações Gerais"),
        QStringLiteral("btimpressoras=Impressoras"),
        QStringLiteral("btnpix=PIX e Pin-Pad"),
        QStringLiteral("btvolta=ESC - Fechar"),
        QStringLiteral("btcopiarterminal=Copiar configuração do terminal"),
        QStringLiteral("bthistorico=Histórico de alterações"),
    };
    QCOMPARE(buttonOrder(form), expected);
    QStringList guarded;
    // This list comes from the table in menuButtons(), in table order. btcopiarterminal and
    // bthistorico are not in it, although a later test expects them to be guarded too.
    for (const MenuButton& b : menuButtons())
        if (b.guarded)
            guarded << QString::fromLatin1(b.control);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(guarded, (QStringList{"btta", "btnfce", "btconfignfe", "btnfe", "btetiquetadora", "btimpressoras"}));
    auto* title = qobject_cast<QLabel*>(form.layout()->itemAt(0)->widget());
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Configurações"));
    // Every button is as wide as the window.
    form.show();
    // The widths are final only once the window has been shown and its layout applied.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QPushButton* b : form.findChildren<QPushButton*>())
        QCOMPARE(b->width(), form.width());
    form.close();
}

void MenuTest::captionCarriesTheFourPartVersion()
{
    Tfrmprinc form;
    // Emptied first, so the caption read below must have been set while the window was being shown
    // and cannot be left over from the constructor.
    form.setWindowTitle(QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString caption = form.windowTitle();
    QCOMPARE(caption, QStringLiteral("Configuração do sistema - v. ") + QLatin1String(version::text));
    QVERIFY2(QRegularExpression(QStringLiteral("^Configuração do sistema - v\\. \\d+\\.\\d+\\.\\d+\\.\\d+$"))
                 .match(caption)
                 .hasMatch(),
             qPrintable(caption));
    form.close();
}

void MenuTest::fixedSizeWithOnlyACloseBox()
{
    Tfrmprinc form;
    // Equal minimum and maximum sizes leave the user nothing to resize. The form is never shown
    // here, so it needs no closing.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void MenuTest::upAndDownMoveTheFocus()
{
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button(QStringLiteral("btdados"))->setFocus();
    // Each key goes to whichever widget has the focus at that moment, as real typing would. Two
    // steps down reach btnfce by way of btta, and two steps up return to btdados.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btta"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnfce"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btdados"));
    form.close();
}

void MenuTest::enterPressesTheFocusedButton()
{
    ScriptedUi ui;
    TestTerminal terminal;
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button(QStringLiteral("btdados"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one title is expected, so Enter must press the button once only, and no login window
    // may come before the settings.
    QCOMPARE(ui.modalTitles, QStringList{QStringLiteral("Configuração da base de dados")});
    form.close();
}

void MenuTest::escEndsTheProgramAtOnce()
{
    ScriptedUi ui;
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus sits on a button that does not close the menu, so the closing can come only from
    // Esc.
    form.button(QStringLiteral("btnfce"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // The last window closing ends the event loop, and so the program.
    QVERIFY(form.testAttribute(Qt::WA_QuitOnClose));
    // The test runs outside the application's own event loop, so it checks the two conditions
    // under which Qt quits after the last window closes.
    QVERIFY(qApp->quitOnLastWindowClosed());
    QVERIFY(ui.alerts.isEmpty());
}

void MenuTest::closeButtonEndsTheProgram()
{
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.button(QStringLiteral("btvolta")), Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

void MenuTest::acceleratorPressesBancoDeDados()
{
    ScriptedUi ui;
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The spy is connected before the key is sent, so the click cannot be missed.
    QSignalSpy clicked(form.button(QStringLiteral("btdados")), &QPushButton::clicked);
    // Focus is put on another button, so a click on btdados can come only from Alt+B, the mnemonic
    // set by the & in "&Banco de dados".
    form.button(QStringLiteral("btimpressoras"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    // A mnemonic presses the button visibly: the click follows a moment later.
    QTRY_COMPARE(clicked.count(), 1);
    form.close();
}

void MenuTest::guardedButtonsStopAtTheConnectionAlert_data()
{
    QTest::addColumn<QString>("control");
    // Rows are taken from the menu's own table, so a button newly marked as guarded is tested
    // without a change here. The six guarded ones and the two added by hand make eight rows.
    for (const MenuButton& b : menuButtons())
        if (b.guarded)
            QTest::newRow(b.control) << QString::fromLatin1(b.control);
    // The copy of a terminal's settings writes them: guarded like the screens.
    QTest::newRow("btcopiarterminal") << QStringLiteral("btcopiarterminal");
    QTest::newRow("bthistorico") << QStringLiteral("bthistorico");
}

void MenuTest::guardedButtonsStopAtTheConnectionAlert()
{
    QFETCH(QString, control);
    ScriptedUi ui;
    TestTerminal unreachable;
    // Points the terminal at a local database in a folder that does not exist, which makes the
    // connection fail without needing a server.
    unreachable.setPath({{QStringLiteral("local"), QStringLiteral("True")},
                         {QStringLiteral("dados"), unreachable.dataFolder() + QStringLiteral("/nao-existe")}});
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QTest::mouseClick(form.button(control), Qt::LeftButton);
    QCOMPARE(ui.alertMessages().size(), 1);
    // Only the first line is compared; the text after the line break may vary with the reason for
    // the failure.
    QCOMPARE(ui.alertMessages()[0].section(QLatin1Char('\n'), 0, 0), QStringLiteral("Não é possível conectar o BD !!"));
    QCOMPARE(ui.beeps, 1);
    // No title means that neither the login window nor the button's own screen was opened after
    // the failed connection.
    QVERIFY2(ui.modalTitles.isEmpty(), qPrintable(ui.modalTitles.join(u',')));
    QVERIFY(ui.errors.isEmpty());
    QVERIFY(form.isVisible());
    form.close();
}

void MenuTest::unguardedButtonsNeitherConnectNorAsk_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("btdados") << QStringLiteral("btdados");
    QTest::newRow("btnpix") << QStringLiteral("btnpix");
}

void MenuTest::unguardedButtonsNeitherConnectNorAsk()
{
    QFETCH(QString, control);
    ScriptedUi ui;
    TestTerminal unreachable;
    // The database is out of reach here as well, so a button that tried to connect would give
    // itself away through the alert.
    unreachable.setPath({{QStringLiteral("local"), QStringLiteral("True")},
                         {QStringLiteral("dados"), unreachable.dataFolder() + QStringLiteral("/nao-existe")}});
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QTest::mouseClick(form.button(control), Qt::LeftButton);
    // Only the connection alert is ruled out, by its opening words; a screen may show other
    // messages of its own.
    for (const QString& message : ui.alertMessages())
        QVERIFY(!message.startsWith(QStringLiteral("Não é possível conectar o BD !!")));
    QCOMPARE(ui.beeps, 0);
    QVERIFY(!ui.modalTitles.contains(QStringLiteral("Segurança")));
    QVERIFY(ui.errors.isEmpty());
    form.close();
}

void MenuTest::guardedButtonAsksForAnOperatorOnceConnected()
{
    ScriptedUi ui;
    TestTerminal reachable;
    // The folder is provisioned before the terminal is pointed at it, so the connection succeeds
    // and the click gets as far as the login window.
    TestTerminal::provisionFolder(reachable.dataFolder());
    reachable.pointAtFolder(reachable.dataFolder());
    Tfrmprinc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Nobody answers the login window: refused, and nothing else opens.
    QTest::mouseClick(form.button(QStringLiteral("btimpressoras")), Qt::LeftButton);
    // The comparison is exact, so it also proves that the printer screen stayed closed after the
    // refusal.
    QCOMPARE(ui.modalTitles, QStringList{QStringLiteral("Segurança")});
    QCOMPARE(ui.alertMessages(), QStringList{QStringLiteral("Usuário não autorizado a realizar a operação !")});
    QCOMPARE(ui.beeps, 1);
    form.close();
}

// Runs after each test and data row, and names the window that was left open by its object name.
void MenuTest::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

#include "support/testmain.h"
QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
