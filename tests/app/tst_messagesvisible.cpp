// Every message family the program shows through its alert, in the real
// alert window on a virtual X server: each character of the text can be
// seen, and the window stays on the screen, centred on its parent.
#include "app/frmalerta.h"
#include "support/xvfb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zop;

namespace {

const QString longFolder = QStringLiteral("/home/operador/Documentos/lojas/supermercado-bom-preco-filial-centro/sistema/dados");

// The label's text without the break points the alert may add.
QString withoutBreaks(QString text)
{
    return text.remove(QChar(0x200B));
}

// Why some of the label's text cannot be seen ("" when all of it can).
QString hiddenText(const Tfrmalerta& form)
{
    const QLabel* label = form.lbalerta();
    const QScrollArea* area = form.rolagem();
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
    if (needed.width() > room.width())
        return QStringLiteral("%1 px wide in %2 px").arg(needed.width()).arg(room.width());
    const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    if (height > label->height() || needed.height() > label->height())
        return QStringLiteral("%1 px tall in %2 px").arg(std::max(height, needed.height())).arg(label->height());
    // Whatever is below the area's bottom must be reachable by scrolling.
    const int below = label->height() - area->viewport()->height();
    if (below > 0 && area->verticalScrollBar()->maximum() < below)
        return QStringLiteral("%1 px below the window's edge").arg(below);
    if (label->width() > area->viewport()->width())
        return QStringLiteral("label wider than its area");
    const QRect inWindow(area->mapTo(&form, QPoint(0, 0)), area->size());
    if (!form.rect().contains(inWindow))
        return QStringLiteral("message area outside the window");
    return {};
}

} // namespace

class MessagesVisibleTest : public QObject {
    Q_OBJECT

private slots:
    void everyFamilyIsReadWhole_data();
    void everyFamilyIsReadWhole();
    void aTextPastTheBoundScrolls();
    void cleanup();
};

void MessagesVisibleTest::everyFamilyIsReadWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("designedLook"); // a short text keeps the designed window

    QTest::newRow("first run, long folder")
        << QStringLiteral("Não existe banco de dados do sistema na pasta %1. Criar um banco de dados novo nesta pasta ?!")
               .arg(longFolder)
        << 1 << false;
    QTest::newRow("read-only folder at start-up")
        << QStringLiteral("Não foi possível criar /home/operador/configsistema/loja-centro/configsistema.ini: "
                          "Permission denied")
        << 0 << false;
    QTest::newRow("read-only folder, local database")
        << QStringLiteral("Não foi possível abrir /home/operador/configsistema/loja-centro/terminal.db: "
                          "unable to open database file (Permission denied)")
        << 0 << false;
    QTest::newRow("certificate database missing")
        << QStringLiteral("A pasta \"/home/operador/.pki/nssdb-da-loja-centro\" não contém um banco de certificados.") << 0
        << false;
    QTest::newRow("e-mail test failure")
        << QStringLiteral("O servidor SMTP 127.0.0.1:55412 recusou o usuário ou a senha: Login denied (535 5.7.8 "
                          "Username and Password not accepted)")
        << 0 << false;
    QTest::newRow("printer test answer")
        << QStringLiteral("O CUPS aceitou o teste para a impressora \"Bematech MP-4200 TH do balcão\" (trabalho 1234) !") << 0
        << false;
    QTest::newRow("CUPS not answering") << QStringLiteral("O serviço de impressão (CUPS) não responde em 127.0.0.1:631 !!") << 0
                                        << false;
    QTest::newRow("unreadable confnf.xml")
        << QStringLiteral("Não foi possível ler o arquivo \"/home/operador/configsistema/loja-centro/confnf.xml\": "
                          "o arquivo não é um pacote de dados.\nA configuração de transmissão usa os valores padrão. "
                          "O arquivo foi mantido e, ao salvar, será renomeado para "
                          "\"/home/operador/configsistema/loja-centro/confnf.xml.ilegivel-20261215-022300\" !")
        << 0 << false;
    QTest::newRow("administrator only") << QStringLiteral("Configuração Habilitada somente para o administrador") << 1 << false;
    QTest::newRow("connection, with its reason")
        << QStringLiteral("Não é possível conectar o BD !!\nO servidor 127.0.0.1 recusou a conexão deste computador "
                          "(regras de acesso do servidor).")
        << 0 << false;
    QTest::newRow("short") << QStringLiteral("Usuário não encontrado !") << 0 << true;
    QTest::newRow("one word past the line") << QString(120, QLatin1Char('X')) << 0 << false;
}

void MessagesVisibleTest::everyFamilyIsReadWhole()
{
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(bool, designedLook);

    QWidget menu; // the alert centres on the window it belongs to
    menu.resize(600, 500);
    menu.move(200, 100);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Where the designed alert lands on this parent: Qt allows for a frame
    // it cannot see here, the same for every size.
    QPoint designedOffset;
    {
        Tfrmalerta designed(&menu);
        designed.lbalerta()->setText(QStringLiteral("Alerta"));
        designed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designed));
        designedOffset = designed.geometry().center() - menu.geometry().center();
        designed.close();
    }

    Tfrmalerta form(&menu);
    form.lbalerta()->setText(message);
    form.qual = kind;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);

    QCOMPARE(withoutBreaks(form.lbalerta()->text()), message);
    const QString hidden = hiddenText(form);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    QCOMPARE(form.rolagem()->verticalScrollBar()->isVisible(), false); // none of these needs scrolling
    QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // Centred on its parent as the designed alert is, within a pixel of rounding.
    const QPoint offset = form.geometry().center() - menu.geometry().center() - designedOffset;
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    // The buttons stay below the text.
    QVERIFY(form.btok()->geometry().top() >= form.rolagem()->geometry().bottom());
    QVERIFY(form.rect().contains(form.btok()->geometry()));
    if (designedLook) {
        QCOMPARE(form.size(), QSize(460, 150));
        QVERIFY(!form.lbalerta()->wordWrap());
    }
    form.close();
}

// A text taller than the tallest alert: the window stops growing and the
// text scrolls, all of it still reachable.
void MessagesVisibleTest::aTextPastTheBoundScrolls()
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Linha %1 de uma mensagem comprida vinda do servidor.").arg(i);
    Tfrmalerta form;
    form.lbalerta()->setText(lines.join(QLatin1Char('\n')));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString hidden = hiddenText(form);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    QCOMPARE(form.rolagem()->height(), Tfrmalerta::maxMessageHeight);
    QVERIFY(form.rolagem()->verticalScrollBar()->isVisible());
    QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
    form.close();
}

void MessagesVisibleTest::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + QStringLiteral(" left open")));
}

#include "support/testmain.h"
int main(int argc, char** argv)
{
    return zop::test::runOnXvfb(argc, argv, [](int count, char** arguments) {
        QApplication app(count, arguments);
        MessagesVisibleTest test;
        return QTest::qExec(&test, count, arguments);
    });
}

#include "tst_messagesvisible.moc"
