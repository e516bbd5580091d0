// The checkout scale's reading test on the general settings screen, worked
// through the screen's own controls against a scale simulated on a
// pseudo-terminal.
#include "support/scale/scalesimulator.h"
#include "support/shop.h"

#include "common/numbers.h"
#include "common/scale/scaledriver.h"
#include "screens/general/frmetiquetadora.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zop;
using namespace zop::test;
using zop::scale::ScaleDriver;
using zop::screens::Tfrmetiquetadora;
using State = ScaleSimulator::State;

// Lets State travel through the QTest data table and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ScaleSimulator::State)

namespace {

const QString title = QStringLiteral("CONFIGURAÇÕES GERAIS");
const QString waiting = QStringLiteral("Aguardando resposta da balança...Faça uma pesagem !!!");
// Also the heading for readings that yield no usable weight: unstable, negative, overloaded,
// garbled or missing.
const QString reading = QStringLiteral("Fazendo a leitura da balança...");
const QString empty = QStringLiteral("Coloque o produto sobre a balança.");
const QString noAnswer = QStringLiteral("A balança não respondeu !");
// Navy is the heading's resting colour; it is red for as long as the test runs, whatever the text.
const QColor navy(0, 0, 128);
const QColor red(Qt::red);

// A screen over a shop, with the scale settings typed in.
struct Bench {
    // The interval is text, not a number, because it is typed into a line edit; this lets tests
    // pass an empty or malformed one.
    explicit Bench(const QString& port, int model, const QString& interval = QStringLiteral("50"))
        : shop(Engine::Sqlite)
    {
        shop.systemSql("insert into sistema (codigo) values (1)");
        form.show();
        setScale(port, model, interval);
    }

    // The model number is used directly as the position in the combo box, so 0 is its first item
    // and -1 selects none.
    void setScale(const QString& port, int model, const QString& interval)
    {
        child<QLineEdit>(form, "edtporta_balanca")->setText(port);
        child<QComboBox>(form, "cbmodelobalanca")->setCurrentIndex(model);
        child<QLineEdit>(form, "edtintervalo")->setText(interval);
    }

    // The same button starts and stops the reading test, so an even number of presses leaves it
    // stopped.
    void pressTest() { QTest::mouseClick(child<QPushButton>(form, "btbalanca"), Qt::LeftButton); }
    QLabel* heading() { return child<QLabel>(form, "titulo"); }
    QColor headingColour() { return heading()->palette().color(QPalette::WindowText); }
    // Looked up by object name; findChild gives null if the screen's driver or timer is renamed,
    // and the tests dereference the result directly.
    ScaleDriver* driver() { return form.findChild<ScaleDriver*>("balanca"); }
    QTimer* timer() { return form.findChild<QTimer*>("Timer"); }

    Shop shop;
    Tfrmetiquetadora form;
};

// Whether another user can take the port now.
bool portIsFree(const QString& port)
{
    // Tries to open the port with a driver of its own. A thrown Error counts as not free, so a
    // port that does not exist gives false as well.
    ScaleDriver other;
    other.setPort(port);
    other.setModel(2);
    try {
        other.activate();
    } catch (const Error&) {
        return false;
    }
    return true;
}

} // namespace

// Each test creates its simulator before the bench: the bench needs the port's name, and the
// simulated scale must outlive the screen that reads from it.
class TstFrmetiquetadoraScale : public QObject {
    Q_OBJECT

private slots:
    void headingFollowsTheWeight_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<State>("state");
        QTest::addColumn<double>("kg");
        QTest::addColumn<QString>("shown");
        // Built with the program's own formatter, so these tests check which weight is shown and
        // not how a weight is formatted.
        const QString weighed = QStringLiteral("Leitura de peso ") + formatapeso(1.5);
        QTest::newRow("Toledo, 1.5 kg") << 2 << State::Stable << 1.5 << weighed;
        // A stable zero is a valid answer, yet it asks for the product instead of showing a weight
        // of zero.
        QTest::newRow("Toledo, empty plate") << 2 << State::Stable << 0.0 << empty;
        // This row and the next ones set 1.5 kg too, so they show that the weight is left out
        // because of the scale's state, not because it is zero.
        QTest::newRow("Toledo, unstable") << 2 << State::Unstable << 1.5 << reading;
        QTest::newRow("Toledo, negative") << 2 << State::Negative << 1.5 << reading;
        QTest::newRow("Toledo, overload") << 2 << State::Overload << 1.5 << reading;
        QTest::newRow("Toledo, garbage") << 2 << State::Garbage << 1.5 << reading;
        QTest::newRow("Toledo, silent") << 2 << State::Silent << 1.5 << reading;
        QTest::newRow("Filizola, 1.5 kg") << 1 << State::Stable << 1.5 << weighed;
        QTest::newRow("Urano, 1.5 kg") << 5 << State::Stable << 1.5 << weighed;
        QTest::newRow("Magna, empty plate") << 7 << State::Stable << 0.0 << empty;
        // A scale that sends frames unasked, and one that floods the line.
        QTest::newRow("Libratek, 1.5 kg") << 17 << State::Stable << 1.5 << weighed;
        // Here the line is busy all the time, but the heading must still arrive within the timeout
        // and no weight may be made up from the flood.
        QTest::newRow("Libratek, flood") << 17 << State::Flood << 1.5 << reading;
    }

    void headingFollowsTheWeight()
    {
        QFETCH(int, model);
        QFETCH(State, state);
        QFETCH(double, kg);
        QFETCH(QString, shown);
        ScaleSimulator scale(model);
        scale.setState(state, kg);
        Bench bench(scale.portName(), model);
        QCOMPARE(bench.heading()->text(), title);
        QCOMPARE(bench.headingColour(), navy);

        bench.pressTest();
        QVERIFY(bench.driver()->isActive());
        // Checked straight after the click, before the event loop runs again, so no timer tick can
        // have replaced the waiting text yet.
        QCOMPARE(bench.heading()->text(), waiting);
        QCOMPARE(bench.headingColour(), red);
        // Runs the event loop while it polls, which is what lets the ticks and the scale's answers
        // come through.
        QTRY_COMPARE_WITH_TIMEOUT(bench.heading()->text(), shown, 5000);
        QCOMPARE(bench.headingColour(), red);
        QVERIFY(bench.shop.ui.alerts.isEmpty());

        // Pressed again, it stops: the port closes and the screen's heading returns.
        bench.pressTest();
        QVERIFY(!bench.driver()->isActive());
        QVERIFY(!bench.timer()->isActive());
        QCOMPARE(bench.heading()->text(), title);
        QCOMPARE(bench.headingColour(), navy);
        QVERIFY(portIsFree(scale.portName()));
        // Two intervals of 50 ms: a late tick or answer would overwrite the restored heading in
        // this time.
        QTest::qWait(100);
        QCOMPARE(bench.heading()->text(), title);
    }

    // A third press starts again with the values then on the screen.
    void startStopStart()
    {
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.5);
        Bench bench(scale.portName(), 2, "40");
        bench.pressTest();
        QTRY_COMPARE_WITH_TIMEOUT(bench.heading()->text(), "Leitura de peso " + formatapeso(1.5), 5000);
        bench.pressTest();
        // Taken after the stop. The 200 ms that follow would hold five ticks of 40 ms, so an
        // unchanged count means that the polling has really ended.
        const int asked = scale.requests();
        QTest::qWait(200);
        QCOMPARE(scale.requests(), asked);

        // A different weight and interval make sure that the second run reads afresh instead of
        // showing what the first one left.
        scale.setState(State::Stable, 12.345);
        bench.setScale(scale.portName(), 2, "30");
        bench.pressTest();
        // The interval goes to two places, the screen's timer and the driver, and both must take
        // the new value.
        QCOMPARE(bench.timer()->interval(), 30);
        QCOMPARE(bench.driver()->interval(), 30);
        QTRY_COMPARE_WITH_TIMEOUT(bench.heading()->text(), "Leitura de peso " + formatapeso(12.345), 5000);
        QVERIFY(scale.requests() > asked);
    }

    // "Nenhum": nothing at all happens, whatever else the screen holds.
    void noModelDoesNothing_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("Nenhum") << 0;
        QTest::newRow("no item") << -1;
    }

    void noModelDoesNothing()
    {
        QFETCH(int, model);
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.5);
        // The interval is no number on purpose. With a model chosen it would raise an error, as in
        // intervalThatIsNoNumber, so silence here shows that the model is checked first.
        Bench bench(scale.portName(), model, "não é número");
        bench.pressTest();
        QVERIFY(!bench.driver()->isActive());
        QVERIFY(!bench.timer()->isActive());
        QCOMPARE(bench.heading()->text(), title);
        QVERIFY(bench.shop.ui.alerts.isEmpty());
        QVERIFY(bench.shop.ui.errors.isEmpty());
        QCOMPARE(bench.shop.ui.beeps, 0);
        QTest::qWait(100);
        // The simulator stands ready with a stable weight, so zero requests means that it was not
        // asked, not that it could not answer.
        QCOMPARE(scale.requests(), 0);
    }

    void portThatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no such port") << "no such port";
        QTest::newRow("port in use") << "port in use";
        QTest::newRow("no port typed") << "no port typed";
    }

    void portThatDoesNotOpen()
    {
        QFETCH(QString, failure);
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.5);
        // Declared outside the branch so that, in the "port in use" row, it still holds the port
        // when the button is pressed.
        ScaleDriver holder;
        QString port = scale.portName();
        if (failure == "no such port") {
            port = "/dev/ttyZOPnone";
        } else if (failure == "no port typed") {
            port.clear();
        } else {
            holder.setPort(port);
            holder.setModel(2);
            holder.activate();
        }
        Bench bench(port, 2);
        bench.pressTest();
        // All three causes look the same to the operator: one beep, one alert and a heading back
        // at rest. The driver's failure must not surface as an error as well.
        QCOMPARE(bench.shop.ui.beeps, 1);
        QCOMPARE(bench.shop.ui.alerts.size(), 1);
        QCOMPARE(bench.shop.ui.alerts[0].message, noAnswer);
        QCOMPARE(bench.shop.ui.alerts[0].kind, 0);
        QVERIFY(!bench.driver()->isActive());
        QVERIFY(!bench.timer()->isActive());
        QCOMPARE(bench.heading()->text(), title);
        QCOMPARE(bench.headingColour(), navy);
        QVERIFY(bench.shop.ui.errors.isEmpty());
    }

    // With no interval the port opens and the test waits, but nothing is asked.
    void intervalZeroNeverAsks_data()
    {
        QTest::addColumn<QString>("interval");
        // An empty box counts as an interval of 0 and is not rejected as a non-number.
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
    }

    void intervalZeroNeverAsks()
    {
        QFETCH(QString, interval);
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.5);
        Bench bench(scale.portName(), 2, interval);
        bench.pressTest();
        QVERIFY(bench.driver()->isActive());
        // An inactive timer is the whole difference from a normal run: the port is open, but no
        // tick comes to ask for a weight.
        QVERIFY(!bench.timer()->isActive());
        QCOMPARE(bench.heading()->text(), waiting);
        QTest::qWait(300);
        QCOMPARE(scale.requests(), 0);
        QCOMPARE(bench.heading()->text(), waiting);
        // Stopping must depend on the running test and not on the timer, which never started here.
        bench.pressTest();
        QVERIFY(!bench.driver()->isActive());
    }

    void intervalThatIsNoNumber()
    {
        ScaleSimulator scale(2);
        // Starts with a digit, so a lenient conversion would take it as 1; the whole text has to
        // be refused.
        Bench bench(scale.portName(), 2, "1s");
        bench.pressTest();
        QCOMPARE(bench.shop.ui.errors.size(), 1);
        QVERIFY2(bench.shop.ui.errors[0].startsWith("Intervalo de leitura(ms)"), qPrintable(bench.shop.ui.errors[0]));
        // However the error arises, the port must not be left open behind it.
        QVERIFY(!bench.driver()->isActive());
        QCOMPARE(bench.heading()->text(), title);
    }

    // A silent scale: the window goes on while a reading waits, and a tick
    // never asks while one is in flight.
    void oneReadingAtATimeWithoutFreezing()
    {
        ScaleSimulator scale(2);
        scale.setState(State::Silent);
        // Ticks every 10 ms come far faster than a silent scale's reading gives up, so many of
        // them fall while one is pending.
        Bench bench(scale.portName(), 2, "10");
        QElapsedTimer clock;
        // Started before the press, so the measured time covers every request and the limit below
        // cannot come out too low.
        clock.start();
        bench.pressTest();
        // Seen from the event loop while a reading is pending: nothing waited for it.
        QTRY_VERIFY(bench.driver()->isReading());
        // The first request is still unanswered here, and further ticks must not have added to it.
        QCOMPARE(scale.requests(), 1);
        QTest::qWait(1500);
        const qint64 elapsed = clock.elapsed();
        bench.pressTest();
        QVERIFY(scale.requests() >= 1);
        // Allows one request at the start and one more per full second: 1520 ms gives 1520 / 1000
        // + 1 = 2. Asking on each 10 ms tick would give about 150.
        QVERIFY2(scale.requests() <= elapsed / 1000 + 1,
                 qPrintable(QString("%1 requests in %2 ms").arg(scale.requests()).arg(elapsed)));
        QCOMPARE(bench.heading()->text(), title);
    }

    // Unplugged during the test: it stops with the alert, and a new press
    // finds no port.
    void unpluggedDuringTheTest()
    {
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 2.0);
        Bench bench(scale.portName(), 2);
        bench.pressTest();
        // A weight is awaited first, so the line is lost in the middle of a working test and not
        // while it is starting.
        QTRY_COMPARE_WITH_TIMEOUT(bench.heading()->text(), "Leitura de peso " + formatapeso(2.0), 5000);
        scale.hangUp();
        // Nobody presses the button here: the screen has to notice the loss by itself and go
        // through the same stop and alert as a port that does not open.
        QTRY_COMPARE_WITH_TIMEOUT(bench.shop.ui.alerts.size(), 1, 5000);
        QCOMPARE(bench.shop.ui.alerts[0].message, noAnswer);
        QCOMPARE(bench.shop.ui.beeps, 1);
        QVERIFY(!bench.driver()->isActive());
        QVERIFY(!bench.timer()->isActive());
        QCOMPARE(bench.heading()->text(), title);
        QCOMPARE(bench.headingColour(), navy);
        QVERIFY(bench.shop.ui.errors.isEmpty());
        QVERIFY(bench.form.isVisible());

        bench.pressTest();
        QVERIFY(!bench.driver()->isActive());
        QCOMPARE(bench.heading()->text(), title);
    }

    // The driver gets the screen's settings by list position; the empty
    // fourth stop-bits item leaves its stop bits as they were.
    void settingsGoToTheDriver()
    {
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.0);
        Bench bench(scale.portName(), 2, "100");
        // Positions in the lists, not values: 8 stands for 115200 baud, and 2 for even parity, 7
        // data bits, RTS/CTS and two stop bits in their own lists.
        child<QComboBox>(bench.form, "cbbaudbalanca")->setCurrentIndex(8);
        child<QComboBox>(bench.form, "cbparidade")->setCurrentIndex(2);
        child<QComboBox>(bench.form, "cbdatabits")->setCurrentIndex(2);
        child<QComboBox>(bench.form, "cbhand")->setCurrentIndex(2);
        child<QComboBox>(bench.form, "cbstopbits")->setCurrentIndex(2);
        // The first press hands the settings to the driver and the second stops the test; the
        // driver keeps them after closing, so they can be read at rest.
        bench.pressTest();
        bench.pressTest();
        auto settings = bench.driver()->serialSettings();
        QCOMPARE(bench.driver()->port(), scale.portName());
        QCOMPARE(bench.driver()->model(), 2);
        QCOMPARE(bench.driver()->interval(), 100);
        QCOMPARE(settings.baudRate, 115200);
        QCOMPARE(settings.parity, QSerialPort::EvenParity);
        QCOMPARE(settings.dataBits, QSerialPort::Data7);
        QCOMPARE(settings.handshake, zop::scale::Handshake::RtsCts);
        QCOMPARE(settings.stopBits, QSerialPort::TwoStop);

        // The baud rate changes together with the empty stop-bits item: 2400 proves that the
        // settings were handed over again, so the kept TwoStop is no mere leftover of a skipped
        // step.
        child<QComboBox>(bench.form, "cbstopbits")->setCurrentIndex(3);
        child<QComboBox>(bench.form, "cbbaudbalanca")->setCurrentIndex(0);
        bench.pressTest();
        bench.pressTest();
        settings = bench.driver()->serialSettings();
        QCOMPARE(settings.stopBits, QSerialPort::TwoStop);
        QCOMPARE(settings.baudRate, 2400);
    }

    void closingTheScreenClosesThePort_data()
    {
        QTest::addColumn<QString>("how");
        // Each value is the object name of the button that closes the screen.
        QTest::newRow("ESC - Cancelar") << "btvolta";
        QTest::newRow("Salvar") << "btsalvar";
    }

    void closingTheScreenClosesThePort()
    {
        QFETCH(QString, how);
        ScaleSimulator scale(2);
        scale.setState(State::Stable, 1.5);
        Bench bench(scale.portName(), 2);
        bench.pressTest();
        QTRY_COMPARE_WITH_TIMEOUT(bench.heading()->text(), "Leitura de peso " + formatapeso(1.5), 5000);
        // Shows that the port is really held now; otherwise finding it free after closing would
        // prove nothing.
        QVERIFY(!portIsFree(scale.portName()));
        // The scale's boxes were typed: leaving without saving asks, and the
        // operator drops them.
        bench.shop.ui.alertAnswers.clear();
        if (how == "btvolta")
            bench.shop.ui.alertAnswers << true;
        // The count is compared before and after, so only the alert raised by this click is
        // judged.
        const qsizetype alertsBefore = bench.shop.ui.alerts.size();
        QTest::mouseClick(child<QPushButton>(bench.form, how.toLatin1().constData()), Qt::LeftButton);
        if (how == "btvolta") {
            QCOMPARE(bench.shop.ui.alerts.size(), alertsBefore + 1);
            QVERIFY(bench.shop.ui.alerts.last().message.startsWith(QStringLiteral("Descartar as alterações?")));
        }
        QVERIFY(bench.shop.ui.errors.isEmpty());
        QVERIFY(!bench.form.isVisible());
        QVERIFY(!bench.driver()->isActive());
        QVERIFY(!bench.timer()->isActive());
        QVERIFY(portIsFree(scale.portName()));
        // Hiding the form does not destroy it, so a timer left running would go on asking; the
        // count must stay still for 200 ms.
        const int asked = scale.requests();
        QTest::qWait(200);
        QCOMPARE(scale.requests(), asked);
        // The test wrote nothing of its own: only a save stores the settings.
        if (how == "btsalvar")
            // The field holds ten characters.
            QCOMPARE(bench.shop.pathValue("Balanca_Checkout_porta").toString(), scale.portName().left(10));
        else
            QVERIFY(bench.shop.pathValue("Balanca_Checkout_porta").toString().isEmpty());
    }

    // Released while a reading is pending, the screen takes the port with it.
    void releasedWhileReading()
    {
        // Declared outside the inner block, so the scale is still there when the screen is
        // destroyed and its port can be tried afterwards.
        ScaleSimulator scale(2);
        scale.setState(State::Silent);
        {
            Bench bench(scale.portName(), 2, "10");
            bench.pressTest();
            // Ensures that the block ends with a reading in flight. The button is not pressed
            // again, so destroying the screen alone has to close the port.
            QTRY_VERIFY(bench.driver()->isReading());
        }
        QVERIFY(portIsFree(scale.portName()));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstFrmetiquetadoraScale)
#include "tst_frmetiquetadora_scale.moc"
