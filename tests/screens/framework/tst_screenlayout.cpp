// What the operator sees of every screen, on a virtual X server without a
// window manager: each window comes up at its designed size and holds it,
// even when a notice is shown while it loads; no control is cut by the box
// that holds it; grids show their captions and contents whole; lines that
// appear (hints, a camera's failure) do not move the rows around them.
#include "data/dm.h"
#include "data/dmacbr.h"
#include "screens/framework/screen.h"
#include "screens/printers/frmmodelos.h"
#include "screens/registry.h"
#include "screens/general/labelfixture.h"
#include "support/xvfb.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace zop;
using namespace zop::test;
using namespace zop::screens;

namespace {

const QColor idleColour(0xF4, 0xF7, 0xFC);

// An alert as the operator meets it: a real modal window that runs its own
// event loop until it is acknowledged.
void acknowledgeLikeAnOperator(const ScriptedUi::Alert& alert)
{
    QDialog window(QApplication::activeModalWidget());
    window.setWindowTitle(alert.message);
    window.resize(300, 100);
    QTimer::singleShot(300, &window, &QDialog::accept);
    window.exec();
}

// Every visible control whose rectangle leaves the box that holds it; what
// scrolls inside a scroll area is not cut but scrolled.
QStringList clippedControls(QWidget& window)
{
    QStringList clipped;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (!parent || w->isWindow() || !w->isVisibleTo(&window))
            continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
            continue;
        if (!parent->rect().contains(w->geometry()))
            clipped << QStringLiteral("%1 (%2,%3 %4x%5) in %6 (%7x%8)")
                           .arg(w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName())
                           .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                           .arg(parent->objectName()).arg(parent->width()).arg(parent->height());
    }
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&window))
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->rect().contains(bar->tabRect(i)))
                clipped << QStringLiteral("tab \"%1\" of %2").arg(bar->tabText(i), bar->parentWidget()->objectName());
    }
    return clipped;
}

// Each page of every page control in turn, so that what each page holds is
// seen; the first page last, as the screen opened.
QStringList clippedOnEveryPage(QWidget& window)
{
    QStringList clipped = clippedControls(window);
    for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
        const int first = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            if (pages->isVisibleTo(&window))
                for (const QString& c : clippedControls(window))
                    if (!clipped.contains(c))
                        clipped << pages->tabText(i) + QStringLiteral(": ") + c;
        }
        pages->setCurrentIndex(first);
    }
    return clipped;
}

std::unique_ptr<QDialog> create(const QString& name)
{
    if (name == QLatin1String("Tfrmmodelos"))
        return std::make_unique<Tfrmmodelos>(zop::dm().tblgaveta);
    const QByteArray n = name.toLatin1();
    return screenEntry(n.constData()).create(nullptr);
}

QPoint placeOf(QWidget& window, const char* name)
{
    return child<QWidget>(window, name)->mapTo(&window, QPoint(0, 0));
}

} // namespace

class TstScreenLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<LabelShop> shop_;
    std::unique_ptr<Tdmacbr> dmacbr_;

    void waitUntilSettled(QWidget& window)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The server's answers about the window have all come back.
        QTest::qWait(300);
    }

private slots:
    void init()
    {
        shop_ = std::make_unique<LabelShop>(Engine::Sqlite);
        // A transmission file that cannot be read: its notice comes while
        // the transmission screen loads.
        QFile bad(QDir(shop_->terminal.workingFolder()).filePath(QStringLiteral("confnf.xml")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("isto não é um pacote de dados");
        bad.close();
        dmacbr_ = std::make_unique<Tdmacbr>(shop_->terminal.workingFolder());
        shop_->ui.onAlert = acknowledgeLikeAnOperator;
        const qint64 layout = shop_->addLayout(QStringLiteral("GONDOLA 40X25"));
        shop_->addElement(layout, {{"operacao", 0}, {"horizontal", 10}, {"vertical", 10}});
    }

    void cleanup()
    {
        dmacbr_.reset();
        shop_.reset();
    }

    void opensAtItsSizeWithNothingCut_data()
    {
        QTest::addColumn<QString>("name");
        for (const ScreenEntry& e : allScreens())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
        QTest::newRow("Tfrmmodelos") << QStringLiteral("Tfrmmodelos");
    }

    void opensAtItsSizeWithNothingCut()
    {
        QFETCH(QString, name);
        const auto window = create(name);
        window->ensurePolished();
        const QSize designed = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
        window->show();
        waitUntilSettled(*window);
        QCOMPARE(window->size(), designed);
        QCOMPARE(window->windowHandle()->geometry().size(), designed);
        // Without a parent a dialog stands in the middle of the screen.
        const QPoint middle = window->screen()->availableGeometry().center();
        QVERIFY2((window->frameGeometry().center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("centre %1,%2").arg(window->frameGeometry().center().x())
                                .arg(window->frameGeometry().center().y())));
        const QStringList clipped = clippedOnEveryPage(*window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("\n"))));
        window->hide();
    }

    // The transmission screen's notice about its file comes once the
    // window is on the screen, and the window keeps its size.
    void noticeComesAfterTheWindow()
    {
        const auto window = create(QStringLiteral("Tfrmconfignf"));
        bool shownFirst = false;
        shop_->ui.onAlert = [&](const ScriptedUi::Alert& alert) {
            shownFirst = window->windowHandle() && window->windowHandle()->isVisible();
            acknowledgeLikeAnOperator(alert);
        };
        window->show();
        QTRY_COMPARE(shop_->ui.alerts.size(), 1);
        QVERIFY(shownFirst);
        waitUntilSettled(*window);
        QCOMPARE(window->size(), window->sizeHint());
    }

    // In new and in change mode every button of the layout page stands
    // where it stood, so a click never lands on another one.
    void labelPageButtonsHoldStill()
    {
        const auto window = create(QStringLiteral("Tfrmconfetq"));
        window->show();
        waitUntilSettled(*window);
        auto* panel = child<QWidget>(*window, "pnetqitens");
        // Where the buttons stand once the page has laid itself out again.
        auto buttonPlaces = [&] {
            QTest::qWait(100);
            QList<QPoint> places;
            for (const char* b : {"btsalva_etiqueta", "btvolta_etiqueta"})
                places << placeOf(*window, b);
            return places;
        };
        child<QPushButton>(*window, "btnovaetiqueta")->click();
        QVERIFY(!panel->isVisible());
        const QList<QPoint> inNew = buttonPlaces();
        child<QPushButton>(*window, "btvolta_etiqueta")->click();
        child<QPushButton>(*window, "btalteraetiqueta")->click();
        QVERIFY(panel->isVisible());
        const QList<QPoint> inChange = buttonPlaces();
        QCOMPARE(inChange, inNew);
        QCOMPARE(window->size(), window->sizeHint());
    }

    // Columns as wide as their captions and contents; the spare column fills
    // what room is left.
    void gridsShowCaptionsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("changeMode");
        QTest::newRow("layouts") << QStringLiteral("Tfrmconfetq") << QStringLiteral("DBGridetiquetas") << false;
        QTest::newRow("elements") << QStringLiteral("Tfrmconfetq") << QStringLiteral("dbgridetqitens") << true;
        QTest::newRow("models") << QStringLiteral("Tfrmmodelos") << QStringLiteral("dbgridmodelos") << false;
    }

    void gridsShowCaptionsWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, grid);
        QFETCH(bool, changeMode);
        zop::dm().dbdados.run(QStringLiteral("insert into iescpos (descricao, gaveta, guilhotina, barras) values (?, ?, ?, ?)"),
                              {QStringLiteral("EPSON TM-T20"), QStringLiteral("27,112,0,25,250"),
                               QStringLiteral("29,86,0"), QStringLiteral("29,107,2")});
        const auto window = create(name);
        window->show();
        waitUntilSettled(*window);
        if (changeMode)
            child<QPushButton>(*window, "btalteraetiqueta")->click();
        auto* view = child<QTableView>(*window, grid.toLatin1().constData());
        QHeaderView* header = view->horizontalHeader();
        QVERIFY(header->count() > 0);
        int used = 0;
        for (int c = 0; c < header->count(); ++c) {
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(caption),
                     qPrintable(caption));
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QString text = view->model()->index(r, c).data().toString();
                QVERIFY2(header->sectionSize(c) >= view->fontMetrics().horizontalAdvance(text), qPrintable(text));
            }
            used += header->sectionSize(c);
        }
        QVERIFY2(used >= view->viewport()->width(), qPrintable(QStringLiteral("%1 of %2").arg(used).arg(view->viewport()->width())));
        // Every caption in sight at once: nothing to scroll sideways.
        QVERIFY2(!view->horizontalScrollBar()->isVisible(), qPrintable(QStringLiteral("%1 of %2").arg(used).arg(view->viewport()->width())));
    }

    // A hint or a failure's reason takes the room kept for it: the boxes
    // around stay where they were.
    void linesThatAppearMoveNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("camera") << QStringLiteral("Tfrmetiquetadora") << QString() << QString()
                                << QStringLiteral("lbcamera")
                                << QStringLiteral("A câmera não enviou a imagem: conexão recusada, sem resposta "
                                                  "no tempo limite ou resposta de erro.");
        QTest::newRow("pix key") << QStringLiteral("Tfrmconfigpix") << QStringLiteral("tabbb")
                                 << QStringLiteral("cbxBBTipoChave") << QStringLiteral("edtBBChavePIX")
                                 << QStringLiteral("123");
    }

    void linesThatAppearMoveNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, page);
        QFETCH(QString, kind);
        QFETCH(QString, box);
        QFETCH(QString, text);
        const auto window = create(name);
        window->show();
        waitUntilSettled(*window);
        if (!page.isEmpty())
            child<QTabWidget>(*window, "pgconfigspix")
                ->setCurrentWidget(child<QWidget>(*window, page.toLatin1().constData()));
        if (!kind.isEmpty())
            child<QComboBox>(*window, kind.toLatin1().constData())->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto places = [&] {
            QList<QRect> all;
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisible() && !qobject_cast<QLabel*>(w))
                    all << QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            return all;
        };
        const QList<QRect> before = places();
        if (auto* line = qobject_cast<QLabel*>(window->findChild<QWidget*>(box)))
            line->setText(text);
        else
            child<QLineEdit>(*window, box.toLatin1().constData())->setText(text);
        if (!kind.isEmpty())
            QVERIFY(!child<QLabel>(*window, (kind + QStringLiteral("Dica")).toLatin1().constData())->text().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    void purchaseScreenStaysCentredWhenUnlocked()
    {
        const auto window = create(QStringLiteral("Tfrmconfigcompras"));
        window->show();
        waitUntilSettled(*window);
        auto* code = child<QLineEdit>(*window, "edtuser");
        QTest::keyClicks(code, QStringLiteral("MRV@80923661158"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(child<QWidget>(*window, "btnsalva")->isVisible());
        waitUntilSettled(*window);
        const QPoint middle = window->screen()->availableGeometry().center();
        QVERIFY((window->frameGeometry().center() - middle).manhattanLength() <= 2);
        const QStringList clipped = clippedControls(*window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("\n"))));
    }

    // Secret boxes show "#" for each character, the administrator's code "*".
    void masksShowTheirCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::newRow("edtSmtpPass") << QStringLiteral("Tfrmconfnf") << QStringLiteral("edtSmtpPass") << QStringLiteral("###");
        QTest::newRow("edtsenhapayer") << QStringLiteral("Tfrmconfnf") << QStringLiteral("edtsenhapayer") << QStringLiteral("###");
        QTest::newRow("edtsenha") << QStringLiteral("Tfrmconfnf") << QStringLiteral("edtsenha") << QStringLiteral("###");
        QTest::newRow("edtuser") << QStringLiteral("Tfrmconfigcompras") << QStringLiteral("edtuser") << QStringLiteral("***");
        QTest::newRow("edtProxySenha") << QStringLiteral("Tfrmconfigpix") << QStringLiteral("edtProxySenha") << QStringLiteral("***");
    }

    void masksShowTheirCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        const auto window = create(name);
        window->show();
        auto* edit = child<QLineEdit>(*window, box.toLatin1().constData());
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setText(QStringLiteral("abc"));
        QCOMPARE(edit->displayText(), shown);
    }

    // No title bar or border; every box without the focus in the idle colour.
    void generalScreenLook()
    {
        const auto window = create(QStringLiteral("Tfrmetiquetadora"));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        window->show();
        waitUntilSettled(*window);
        QStringList white;
        for (QLineEdit* box : window->findChildren<QLineEdit*>())
            if (box->isVisible() && !box->hasFocus() && box->palette().color(QPalette::Base) != idleColour)
                white << box->objectName();
        QVERIFY2(white.isEmpty(), qPrintable(white.join(QStringLiteral(", "))));
    }

    void seriesBoxesIdle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("NF-e") << QStringLiteral("Tfrmconfignfe");
        QTest::newRow("NFC-e") << QStringLiteral("Tfrmconfignfce");
    }

    void seriesBoxesIdle()
    {
        QFETCH(QString, name);
        const auto window = create(name);
        window->show();
        auto* serie = child<QLineEdit>(*window, "edtserie");
        QVERIFY(!serie->hasFocus());
        QCOMPARE(serie->palette().color(QPalette::Base), idleColour);
    }

    // Every provider's page reachable by a tab that shows its name whole;
    // "Geral" reads, and takes the focus, in the documented order.
    void pixProvidersReachable()
    {
        const auto window = create(QStringLiteral("Tfrmconfigpix"));
        window->show();
        waitUntilSettled(*window);
        auto* pages = child<QTabWidget>(*window, "pgconfigspix");
        QCOMPARE(pages->count(), 18);
        for (int i = 0; i < pages->count(); ++i) {
            QAbstractButton* tab = nullptr;
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == pages->tabText(i))
                    tab = b;
            if (!tab && pages->tabBar()->isVisible()
                && pages->tabBar()->rect().contains(pages->tabBar()->tabRect(i)))
                continue; // a whole tab of the page control itself
            QVERIFY2(tab, qPrintable(pages->tabText(i)));
            QVERIFY2(tab->width() >= tab->sizeHint().width(), qPrintable(pages->tabText(i)));
            QVERIFY(window->rect().contains(QRect(tab->mapTo(window.get(), QPoint(0, 0)), tab->size())));
            tab->click();
            QCOMPARE(pages->currentIndex(), i);
        }
        pages->setCurrentIndex(0);
        // Reading order: an earlier row first; side by side, left first.
        auto before = [&](const char* a, const char* b) {
            const QRect ra(placeOf(*window, a), child<QWidget>(*window, a)->size());
            const QRect rb(placeOf(*window, b), child<QWidget>(*window, b)->size());
            const bool sideBySide = ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
            return sideBySide ? ra.right() < rb.left() : ra.bottom() < rb.top();
        };
        QVERIFY(before("gbRecebedor", "gbCobranca"));
        QVERIFY(before("gbCobranca", "gbProxy"));
        QVERIFY(before("cbAutenticacaoManual", "gbProxy"));
        QStringList chain;
        QWidget* w = child<QWidget>(*window, "edtRecebedorNome");
        for (int i = 0; i < 200 && w; ++i, w = w->nextInFocusChain())
            chain << w->objectName();
        const QStringList expected{"seTimeout", "seCobrancaExpiracao", "cbAutenticacaoManual", "edtProxyHost",
                                   "seProxyPorta", "edtProxyUser", "edtProxySenha", "cbxqrcode", "cbtela2"};
        int last = -1;
        for (const QString& name : expected) {
            const int at = chain.indexOf(name);
            QVERIFY2(at > last, qPrintable(name));
            last = at;
        }
    }
};

#include "support/testmain.h"
int main(int argc, char** argv)
{
    // The widgets of this test are real windows on a server of its own,
    // with no window manager, whose screen holds the largest screen whole.
    return zop::test::runOnXvfb(argc, argv, [](int count, char** arguments) {
        QApplication app(count, arguments);
        TstScreenLayout test;
        return QTest::qExec(&test, count, arguments);
    }, QSize(1280, 1024));
}

#include "tst_screenlayout.moc"
