// Qt's own texts in the program's application object read in Portuguese:
// the standard buttons, the text boxes' context menu and the file dialog.
#include "app/application.h"
#include "app/databaselogindialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The parameter is a copy, so removing from it leaves the widget's text alone. Qt marks a shortcut
// letter with "&": "&Cancelar" comes back as "Cancelar" and can be compared whole.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

// Builds Qt's widgets without showing them and compares their texts with the Portuguese ones. The
// cases share no state, but they depend on the application object that main makes first. Where
// English is ruled out, whole texts are compared, since a Portuguese word can begin with the
// English one.
class PortugueseTest : public QObject {
    Q_OBJECT

private slots:
    void standardButtons_data();
    void standardButtons();
    void textBoxContextMenu();
    void fileDialog();
    void databaseLogin();
};

void PortugueseTest::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // Values follow the order of the columns. The button travels as an int, so the enum needs no
    // registration as a test type.
    QTest::newRow("Ok") << int(QDialogButtonBox::Ok) << "OK";
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Sim";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "Não";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fechar";
}

void PortugueseTest::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The box is made with this one button, so button(which) finds it and does not return null.
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box(which);
    QCOMPARE(plain(box.button(which)->text()), text);
}

void PortugueseTest::textBoxContextMenu()
{
    QLineEdit box(QStringLiteral("texto"));
    // The caller owns the menu. Declared after the box, it is deleted first.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    // Separators carry no words. The other texts may end in a tab and a shortcut:
    // "&Desfazer\tCtrl+Z" is reduced to "Desfazer".
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << plain(action->text()).section(QLatin1Char('\t'), 0, 0);
    for (const char* word : {"Desfazer", "Refazer", "Recortar", "Copiar", "Colar", "Selecionar tudo"})
        QVERIFY2(texts.contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(texts.join(u'|')));
    for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        QVERIFY2(!texts.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(texts.join(u'|')));
}

void PortugueseTest::fileDialog()
{
    QFileDialog dialog;
    // A native dialog would not offer its labels and buttons as child widgets, so findChildren
    // needs Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList texts;
    for (auto* label : dialog.findChildren<QLabel*>())
        texts << plain(label->text());
    for (auto* button : dialog.findChildren<QPushButton*>())
        texts << plain(button->text());
    // The tool buttons show icons; their words are in the tool tips.
    for (auto* button : dialog.findChildren<QToolButton*>())
        texts << button->toolTip();
    const QString all = texts.join(u'|');
    QVERIFY2(all.contains(QStringLiteral("Cancelar")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Abrir")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Criar nova pasta"), Qt::CaseInsensitive), qPrintable(all));
    // Looks in the list and not in the joined text: "Cancelar" contains "Cancel", so a substring
    // search would fail on a correct translation.
    for (const char* english : {"Cancel", "Open", "File name:", "Look in:", "Files of type:", "Create New Folder", "Back"})
        QVERIFY2(!texts.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(english + (": " + all)));
}

// The login offered when the server refuses: its caption is the one the
// suite's operators know; its boxes and buttons are in Portuguese.
void PortugueseTest::databaseLogin()
{
    zop::DatabaseLoginDialog dialog({QStringLiteral("loja"), QStringLiteral("caixa"), QString()});
    QStringList texts;
    for (auto* label : dialog.findChildren<QLabel*>())
        texts << plain(label->text());
    for (auto* button : dialog.findChildren<QPushButton*>())
        texts << plain(button->text());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Login"));
    // "Usuário:" holds a letter of two bytes in UTF-8, so these words need fromUtf8 where the
    // plain ASCII lists manage with QLatin1String.
    for (const char* word : {"Banco de dados:", "Usuário:", "Senha:", "OK", "Cancelar"})
        QVERIFY2(texts.contains(QString::fromUtf8(word)), qPrintable(texts.join(u'|')));
    for (const char* english : {"Database:", "User Name:", "Password:", "Cancel"})
        QVERIFY2(!texts.contains(QLatin1String(english)), qPrintable(texts.join(u'|')));
}

#include "support/testmain.h"
// Written out because QTEST_MAIN would make a plain QApplication in place of the program's.
int main(int argc, char** argv)
{
    zop::Application app(argc, argv); // the program's own application object
    PortugueseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portuguese.moc"
