// No typed value is lost without a question: leaving a screen by Esc, by
// its leave button or by the close box asks first when a box differs from
// what the screen loaded, and closes at once when none does; the PIX
// screen asks before another page replaces what a page holds; the window
// title says while there are unsaved changes. Real windows on a virtual X
// server, worked by keys and clicks.
#include "data/dm.h"
#include "data/dmacbr.h"
#include "screens/framework/screen.h"
#include "screens/framework/shownstate.h"
#include "screens/general/labelfixture.h"
#include "screens/registry.h"
#include "support/xvfb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using namespace zop;
using namespace zop::test;
using namespace zop::screens;

namespace {

const QString adminCode = QStringLiteral("MRV@80923661158");
const QString typed = QStringLiteral("79");

// A screen as the operator finds it, with the part that the row works on in sight.
std::unique_ptr<Screen> openScreen(const QString& name)
{
    const QByteArray n = name.toLatin1();
    auto window = screenEntry(n.constData()).create(nullptr);
    window->show();
    // Without a window manager a window gets the keyboard only when it asks.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    if (name == QLatin1String("Tfrmconfetq"))
        QTest::mouseClick(child<QPushButton>(*window, "btalteraetiqueta"), Qt::LeftButton);
    if (name == QLatin1String("Tfrmconfigcompras")) {
        QTest::keyClicks(child<QLineEdit>(*window, "edtuser"), adminCode);
        QTest::keyClick(child<QLineEdit>(*window, "edtuser"), Qt::Key_Return);
    }
    return window;
}

void change(QWidget& window, const char* control)
{
    auto* w = child<QWidget>(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    } else {
        QTest::keyClick(w, Qt::Key_Space);
    }
}

QVariant shown(QWidget& window, const char* control)
{
    auto* w = child<QWidget>(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return child<QAbstractButton>(window, control)->isChecked();
}

// By Esc where the focus is (the box just worked), by a click on the
// leave button, or by the close box, as the window manager closes a window.
void leave(Screen& window, const QString& way, const char* leaveButton)
{
    if (way == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (way == QLatin1String("leave button"))
        QTest::mouseClick(child<QAbstractButton>(window, leaveButton), Qt::LeftButton);
    else
        window.windowHandle()->close();
}

struct ScreenCase {
    const char* screen;
    const char* control;
    const char* caption;
    const char* leaveButton; // none: the screen has none
    QStringList ways;
    // What the leave button shows instead of closing the window; none: it closes.
    const char* leavesTo = nullptr;
};

const QStringList allWays{"Esc", "leave button", "close box"};

const std::vector<ScreenCase> screenCases{
    {"Tfrmbd", "edtbancoserver", "Banco de dados", "btvolta", allWays},
    {"Tfrmterminal", "edtid1", "1º Identificador", "btvolta", allWays},
    {"Tfrmconfigtef", "edtcodempresa", "Cód. Empresa", "btvolta", allWays},
    {"Tfrmconfignfce", "edtserie", "Série da NFCe", "btvolta", allWays},
    {"Tfrmconfignfe", "edtserie", "Série da NFe", "btvolta", allWays},
    {"Tfrmconfnf", "edtemail", "Email ( De )", "btvolta", allWays},
    {"Tfrmconfignf", "edttimeout", "TimeOut", "btvolta", allWays},
    // Without border or title bar: no close box.
    {"Tfrmetiquetadora", "edtendereco_camera", "Endereço da câmera", "btvolta", {"Esc", "leave button"}},
    {"Tfrmconfetq", "edtdescricao_etiqueta", "Descrição", "btvolta_etiqueta", {"Esc", "leave button"}, "tslista"},
    {"Tfrmconfetq", "edtdescricao_etiqueta", "Descrição", nullptr, {"close box"}},
    // Left only by its buttons or Esc.
    {"Tfrmedtitemetq", "edtetq_px", "Pos. horizontal (X)", "btcancelar", {"Esc", "leave button"}},
    // No leave button: the close box alone.
    {"Tfrmconfigcompras", "cbmargem",
     "Atualizar a margem de venda pelo percentual do cadastro de produtos no módulo de COMPRAS", nullptr,
     {"close box"}},
    {"Tfrmimpressoras", "edtnfce", "Impressora para imprimir a DANFCE - Nota Fiscal Eletrônica a Consumidor",
     "btvolta", allWays},
    {"Tfrmconfigpix", "edtRecebedorNome", "Nome", "btncancelaconfigspix", allWays},
};

} // namespace

class TstLeaving : public QObject {
    Q_OBJECT

    std::unique_ptr<LabelShop> shop_;
    std::unique_ptr<Tdmacbr> dmacbr_;

    ScriptedUi& ui() { return shop_->ui; }

private slots:
    void init()
    {
        shop_ = std::make_unique<LabelShop>(Engine::Sqlite);
        dmacbr_ = std::make_unique<Tdmacbr>(shop_->terminal.workingFolder());
        shop_->addLayout(QStringLiteral("GONDOLA 40X25"));
    }

    void cleanup()
    {
        dmacbr_.reset();
        shop_.reset();
    }

    void everyWayOut_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("leaveButton");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("leavesTo");
        QTest::addColumn<bool>("changed");
        for (const ScreenCase& c : screenCases)
            for (const QString& way : c.ways)
                for (const bool changed : {false, true})
                    QTest::addRow("%s %s %s", c.screen, qPrintable(way), changed ? "with changes" : "untouched")
                        << QString::fromLatin1(c.screen) << QString::fromLatin1(c.control)
                        << QString::fromUtf8(c.caption) << QString::fromLatin1(c.leaveButton)
                        << way << (way == QLatin1String("close box") ? QString() : QString::fromLatin1(c.leavesTo))
                        << changed;
    }

    void everyWayOut()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, leaveButton);
        QFETCH(QString, way);
        QFETCH(QString, leavesTo);
        QFETCH(bool, changed);
        const QByteArray box = control.toLatin1();
        const QByteArray button = leaveButton.toLatin1();
        const auto window = openScreen(screen);
        QVERIFY(window);
        const QString title = window->windowTitle();
        child<QWidget>(*window, box.constData())->setFocus();
        QTRY_VERIFY(child<QWidget>(*window, box.constData())->hasFocus());
        if (changed)
            change(*window, box.constData());
        const QVariant worked = shown(*window, box.constData());
        auto isLeft = [&] {
            return leavesTo.isEmpty() ? !window->isVisible()
                                      : child<QWidget>(*window, leavesTo.toLatin1().constData())->isVisible();
        };

        if (changed) {
            // The operator stays: nothing of what was typed is lost.
            ui().alertAnswers.clear();
            ui().alertAnswers << false;
            leave(*window, way, button.constData());
            QCOMPARE(ui().alerts.size(), 1);
            QCOMPARE(ui().alerts[0].kind, 1);
            QCOMPARE(ui().alerts[0].message,
                     QStringLiteral("Descartar as alterações?\nAlterações em: %1").arg(caption));
            QVERIFY(window->isVisible());
            QVERIFY(!isLeft());
            QCOMPARE(shown(*window, box.constData()), worked);
            // Then drops them.
            ui().alertAnswers.clear();
            ui().alertAnswers << true;
            leave(*window, way, button.constData());
            QCOMPARE(ui().alerts.size(), 2);
        } else {
            leave(*window, way, button.constData());
            QCOMPARE(ui().alertMessages(), QStringList());
        }
        QVERIFY(isLeft());
        if (leavesTo.isEmpty())
            QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(ui().errors.isEmpty());
    }

    // The question names every box that a save writes by what the operator
    // reads beside it, never by its object name.
    void everyBoxHasACaption_data()
    {
        QTest::addColumn<QString>("screen");
        for (const ScreenEntry& e : allScreens())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
    }

    void everyBoxHasACaption()
    {
        QFETCH(QString, screen);
        const QByteArray n = screen.toLatin1();
        const auto window = screenEntry(n.constData()).create(nullptr);
        QStringList unnamed;
        for (const Binder* b : window->binders()) {
            b->build(); // pages made when first shown
            for (const Binding& row : b->bindings()) {
                if (!row.saves())
                    continue;
                QObject* control = window->findChild<QObject*>(QLatin1String(row.control));
                QVERIFY2(control, row.control);
                const QString caption = captionOf(control);
                if (caption.isEmpty() || caption == control->objectName())
                    unnamed << QLatin1String(row.control);
            }
        }
        unnamed.removeDuplicates();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // The title says there are unsaved changes while a box differs from what
    // was loaded, and no longer once it is typed back.
    void titleShowsUnsavedChanges_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QStringList seen;
        for (const ScreenCase& c : screenCases)
            if (!seen.contains(QLatin1String(c.screen))) {
                seen << QLatin1String(c.screen);
                QTest::newRow(c.screen) << QString::fromLatin1(c.screen) << QString::fromLatin1(c.control);
            }
    }

    void titleShowsUnsavedChanges()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        const QByteArray box = control.toLatin1();
        const auto window = openScreen(screen);
        QVERIFY(window);
        const QString title = window->windowTitle();
        QVERIFY(!title.contains(Screen::unsavedMark));
        auto* w = child<QWidget>(*window, box.constData());
        w->setFocus();
        const QVariant loaded = shown(*window, box.constData());
        // A window without a title bar says it on a line of its own.
        auto* line = window->findChild<QLabel*>(QStringLiteral("lbalteracoes"));
        QCOMPARE(bool(line), bool(window->windowFlags() & Qt::FramelessWindowHint));
        if (line)
            QVERIFY(!line->isVisible());
        change(*window, box.constData());
        QTRY_COMPARE(window->windowTitle(), title + Screen::unsavedMark);
        QVERIFY(window->hasUnsavedChanges());
        if (line)
            QVERIFY(line->isVisible());
        // Put back as loaded: nothing is unsaved any more.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, loaded.toString());
        } else {
            QTest::keyClick(w, Qt::Key_Space);
        }
        QTRY_COMPARE(window->windowTitle(), title);
        QVERIFY(!window->hasUnsavedChanges());
        if (line)
            QVERIFY(!line->isVisible());
        window->reject();
    }

    // A PIX page loads whenever it is shown: leaving one with changes asks
    // whether to save them, drop them, or stay on the page as typed.
    void pixPageSwitch_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("outcome");
        for (const char* to : {"tabshipay", "TabSheet28"}) {
            QTest::addRow("%s untouched", to) << to << false << QList<bool>{} << "moved";
            QTest::addRow("%s save", to) << to << true << QList<bool>{true} << "saved";
            QTest::addRow("%s discard", to) << to << true << QList<bool>{false, true} << "dropped";
            QTest::addRow("%s stay", to) << to << true << QList<bool>{false, false} << "stayed";
        }
    }

    void pixPageSwitch()
    {
        QFETCH(QString, to);
        QFETCH(bool, changed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, outcome);
        shop_->terminal.setPath({{QStringLiteral("pix_nomerecebedor"), QStringLiteral("LOJA")}});
        const auto window = openScreen(QStringLiteral("Tfrmconfigpix"));
        QVERIFY(window);
        const QString title = window->windowTitle();
        auto* nome = child<QLineEdit>(*window, "edtRecebedorNome");
        auto* general = child<QWidget>(*window, "tabgeral");
        auto* pixPage = child<QWidget>(*window, "TabSheet25");
        nome->setFocus();
        if (changed) {
            QTest::keyClick(nome, Qt::Key_End);
            QTest::keyClicks(nome, typed);
            QTRY_COMPARE(window->windowTitle(), title + Screen::unsavedMark);
        }
        const bool outer = to == QLatin1String("TabSheet28");
        const QString asked = QStringLiteral("Salvar as alterações da página \"%1\"?\nAlterações em: Nome")
                                  .arg(outer ? QStringLiteral("PIX") : QStringLiteral("Geral"));
        ui().alertAnswers = QQueue<bool>();
        for (bool a : answers)
            ui().alertAnswers.enqueue(a);
        if (outer) {
            auto* pages = child<QTabWidget>(*window, "pgintegracoes");
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        } else {
            QTest::mouseClick(child<QAbstractButton>(*window, "tabshipayAba"), Qt::LeftButton);
        }
        auto* wanted = child<QWidget>(*window, to.toLatin1().constData());

        QStringList questions;
        if (changed)
            questions << asked;
        if (answers.size() > 1)
            questions << QStringLiteral("Descartar as alterações?\nAlterações em: Nome");
        QCOMPARE(ui().alertMessages(), questions);
        for (const auto& alert : ui().alerts)
            QCOMPARE(alert.kind, 1);
        const QString stored = shop_->pathValue(QStringLiteral("pix_nomerecebedor")).toString();
        if (outcome == QLatin1String("stayed")) {
            QVERIFY(general->isVisible());
            QVERIFY(!wanted->isVisible());
            QCOMPARE(nome->text(), QStringLiteral("LOJA") + typed);
            QCOMPARE(stored, QStringLiteral("LOJA"));
            // The page's own tab is the one pressed.
            QVERIFY(child<QAbstractButton>(*window, "tabgeralAba")->isChecked());
            QVERIFY(!child<QAbstractButton>(*window, "tabshipayAba")->isChecked());
            QCOMPARE(window->windowTitle(), title + Screen::unsavedMark);
            return;
        }
        QVERIFY(wanted->isVisible());
        QVERIFY(!general->isVisible());
        QCOMPARE(stored, outcome == QLatin1String("saved") ? QStringLiteral("LOJA") + typed : QStringLiteral("LOJA"));
        QTRY_COMPARE(window->windowTitle(), title);
        // Back on the page: what is stored.
        if (outer)
            child<QTabWidget>(*window, "pgintegracoes")->setCurrentWidget(pixPage);
        else
            QTest::mouseClick(child<QAbstractButton>(*window, "tabgeralAba"), Qt::LeftButton);
        QVERIFY(general->isVisible());
        QCOMPARE(nome->text(), stored);
        // Nothing left unsaved: the screen closes without a question.
        const qsizetype alertsSoFar = ui().alerts.size();
        QTest::keyClick(nome, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(ui().alerts.size(), alertsSoFar);
    }

    // A sub-screen that stored something makes its opener read the stored
    // values again; what was typed there and not saved stays as typed.
    void subScreenSavedKeepsWhatWasTyped()
    {
        shop_->addCashAndExchange();
        const auto window = openScreen(QStringLiteral("Tfrmterminal"));
        QVERIFY(window);
        auto* id1 = child<QLineEdit>(*window, "edtid1");
        id1->setFocus();
        change(*window, "edtid1");
        ui().modalHandlers.enqueue([](QDialog& tef) {
            child<QLineEdit>(tef, "edtcodempresa")->setText(QStringLiteral("4321"));
            QTest::mouseClick(child<QAbstractButton>(tef, "btsalvar"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QAbstractButton>(*window, "btnconfigtef"), Qt::LeftButton);
        QVERIFY(ui().modalHandlers.isEmpty());
        QCOMPARE(shop_->pathValue(QStringLiteral("paygo_codEmpresa")).toString(), QStringLiteral("4321"));
        QCOMPARE(id1->text(), typed);
        QCOMPARE(window->unsavedChanges(), QStringList{QStringLiteral("1º Identificador")});
        ui().alertAnswers.clear();
        ui().alertAnswers << true;
        QTest::keyClick(id1, Qt::Key_Escape);
        QCOMPARE(ui().alertMessages(), QStringList{QStringLiteral("Descartar as alterações?\nAlterações em: 1º Identificador")});
        QVERIFY(!window->isVisible());
    }

    // A save that keeps the screen open leaves nothing unsaved.
    void savedScreenHasNoChanges()
    {
        const auto window = openScreen(QStringLiteral("Tfrmconfigpix"));
        QVERIFY(window);
        const QString title = window->windowTitle();
        auto* nome = child<QLineEdit>(*window, "edtRecebedorNome");
        nome->setFocus();
        QTest::keyClicks(nome, typed);
        QTRY_VERIFY(window->windowTitle() != title);
        QTest::mouseClick(child<QAbstractButton>(*window, "btnsalvaconfigspix"), Qt::LeftButton);
        QCOMPARE(shop_->pathValue(QStringLiteral("pix_nomerecebedor")).toString(), typed);
        QVERIFY(!window->hasUnsavedChanges());
        QTRY_COMPARE(window->windowTitle(), title);
        QTest::keyClick(nome, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QVERIFY(ui().alerts.isEmpty());
    }
};

#include "support/testmain.h"
int main(int argc, char** argv)
{
    return zop::test::runOnXvfb(argc, argv, [](int count, char** arguments) {
        QApplication app(count, arguments);
        TstLeaving test;
        return QTest::qExec(&test, count, arguments);
    });
}

#include "tst_leaving.moc"
