/*
 * Runs a ScaleDriver against a ScaleSimulator on the far side of a pseudo-terminal and checks what
 * its weightRead and portLost signals bring. Most cases take the same path: create the simulator,
 * choose its state, activate a driver on its port, ask for one weight and let the event loop run
 * until the answer comes. The simulator is built first because the driver needs its port name, and
 * both get the same model number so that they speak the same frames. The rest covers the settings,
 * which need no open port, and the ways a reading ends without a frame: time-out, deactivation and
 * a lost port.
 */
#include "common/errors.h"
#include "common/scale/scaledriver.h"
#include "common/scale/weight.h"
#include "support/scale/scalesimulator.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

using zop::scale::ScaleDriver;
using zop::test::ScaleSimulator;
using State = ScaleSimulator::State;
namespace weight = zop::scale::weight;

// Lets a State be a column of a test table, as addColumn and QFETCH look types up by their
// meta-type. It has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(ScaleSimulator::State)

namespace {

// Long enough for a pseudo-terminal round trip on a loaded machine, short
// enough that the time-out cases stay quick.
constexpr int readingTimeout = 400;

// Gives back a driver that is already open. Port and model are set first because activate()
// refuses to open without a model. Its zop::Error is not caught here, so a port that fails to open
// shows up as an exception and never as a null pointer.
std::unique_ptr<ScaleDriver> driverOn(const ScaleSimulator& scale, int model)
{
    auto driver = std::make_unique<ScaleDriver>();
    driver->setPort(scale.portName());
    driver->setModel(model);
    driver->activate();
    return driver;
}

// The two arguments of weightRead, in the order the signal carries them. A number below zero is no
// load: unstable, negative and overload readings all come back that way.
struct Answer {
    double weight;
    QString raw;
};

// Asks for one weight and waits for its answer; nothing when none came.
std::optional<Answer> readOnce(ScaleDriver& driver, int timeoutMs = 2000)
{
    // Connected before the request, so that no answer can slip by between asking and listening.
    QSignalSpy read(&driver, &ScaleDriver::weightRead);
    // A refused request skips the wait. Otherwise the wait lasts two seconds longer than the
    // driver's own time-out, 4000 ms against 2000 by default, so a silent scale still yields an
    // Answer and nothing comes back only when the request was refused or no signal arrived.
    if (!driver.requestWeight(timeoutMs) || !read.wait(timeoutMs + 2000))
        return std::nullopt;
    return Answer{read.at(0).at(0).toDouble(), read.at(0).at(1).toString()};
}

// The serial settings by the names the tables use.
void setByName(ScaleDriver& driver, const QString& setting, int position)
{
    // The names must match those in the test tables and in valueByName. A name that is missing
    // here makes at() throw, so a misspelt row cannot pass unnoticed.
    const std::map<QString, void (ScaleDriver::*)(int)> setters{
        {"baud", &ScaleDriver::setBaud},         {"data bits", &ScaleDriver::setDataBits},
        {"parity", &ScaleDriver::setParity},     {"stop bits", &ScaleDriver::setStopBits},
        {"handshake", &ScaleDriver::setHandshake},
    };
    (driver.*setters.at(setting))(position);
}

int valueByName(const ScaleDriver& driver, const QString& setting)
{
    // These are the real values and not list positions: after setBaud(2) the entry for "baud" is
    // 9600. The enums become int so that one column type serves all five settings.
    const auto& s = driver.serialSettings();
    const std::map<QString, int> values{
        {"baud", s.baudRate},          {"data bits", int(s.dataBits)},      {"parity", int(s.parity)},
        {"stop bits", int(s.stopBits)}, {"handshake", int(s.handshake)},
    };
    return values.at(setting);
}

// The text of the zop::Error that activate() throws, or "" when it opens.
QString activationError(ScaleDriver& driver)
{
    // Just zop::Error becomes text; an exception of another type passes through to the caller.
    try {
        driver.activate();
    } catch (const zop::Error& e) {
        return e.text();
    }
    return {};
}

} // namespace

// A slot with a _data partner runs once for each row of it. The class has no fields, so nothing is
// carried from one row to the next.
class TestScaleDriver : public QObject {
    Q_OBJECT

private slots:
    void settingsFollowListPositions_data();
    void settingsFollowListPositions();
    void modelFollowsListPositions();
    void activationFailures_data();
    void activationFailures();

    void readsEveryModel_data();
    void readsEveryModel();
    void everyListSettingOpensAPseudoTerminal_data();
    void everyListSettingOpensAPseudoTerminal();

    void silentScaleEndsWithinTheTimeOut();
    void garbageBeforeTheFrameIsSkipped_data();
    void garbageBeforeTheFrameIsSkipped();
    void garbageOnlyIsAnInvalidReading();
    void framesInPiecesAreJoined_data();
    void framesInPiecesAreJoined();
    void floodNeitherGrowsNorBlocks_data();
    void floodNeitherGrowsNorBlocks();

    void requestReturnsBeforeTheReply();
    void oneReadingInFlight();
    void deactivateAnswersThePendingReading();
    void unpluggedDuringAReading();
    void unpluggedWhileIdle();
};

void TestScaleDriver::settingsFollowListPositions_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected"); // -1: left as it was

    // Values stand in the order of the choice lists, which is not that of the Qt enums: parity
    // position 1 is OddParity, whose enum value is 3.
    const QList<std::pair<QString, QList<int>>> lists{
        {"baud", {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200}},
        {"data bits", {5, 6, 7, 8}},
        {"parity", {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity, QSerialPort::MarkParity,
                    QSerialPort::SpaceParity}},
        {"stop bits", {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop}},
        {"handshake", {0, 1, 2, 3}},
    };
    for (const auto& [setting, values] : lists) {
        for (int i = 0; i < values.size(); ++i)
            QTest::addRow("%s %d", qPrintable(setting), i) << setting << i << values[i];
        QTest::addRow("%s: nothing chosen", qPrintable(setting)) << setting << -1 << -1;
        // The size is the first position past the end, 9 for baud and 5 for parity. With the -1
        // above, both edges of the list are tried.
        QTest::addRow("%s: past the list", qPrintable(setting)) << setting << int(values.size()) << -1;
    }
    // Three stop bits values make this the same position as the "past the list" row. It is named
    // apart because the list has four items, as the count in
    // everyListSettingOpensAPseudoTerminal_data shows.
    QTest::newRow("stop bits: the empty fourth item") << "stop bits" << 3 << -1;
}

void TestScaleDriver::settingsFollowListPositions()
{
    QFETCH(QString, setting);
    QFETCH(int, position);
    QFETCH(int, expected);
    ScaleDriver driver;
    setByName(driver, setting, 1); // a value other than the default, to see that a bad position keeps it
    // For baud, position 1 gives 4800 here. Position 9 expects -1, so the comparison falls back to
    // 4800; position 2 expects 9600 and before is not used.
    const int before = valueByName(driver, setting);
    setByName(driver, setting, position);
    QCOMPARE(valueByName(driver, setting), expected < 0 ? before : expected);
}

void TestScaleDriver::modelFollowsListPositions()
{
    ScaleDriver driver;
    QCOMPARE(driver.port(), QStringLiteral("COM1"));
    driver.setModel(3);
    QCOMPARE(driver.model(), 3);
    driver.setModel(-1);
    // Positions 0 to 17 are accepted, so -1 and 18 lie just outside on either side and the 3 set
    // earlier must survive both.
    driver.setModel(18);
    QCOMPARE(driver.model(), 3);
    // Position 0 can be chosen although activate() later refuses it as no model.
    driver.setModel(0);
    QCOMPARE(driver.model(), 0);
    driver.setInterval(250);
    QCOMPARE(driver.interval(), 250);
}

void TestScaleDriver::activationFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("no model") << "no model";
    QTest::newRow("no such port") << "no such port";
    QTest::newRow("port in use") << "port in use";
}

void TestScaleDriver::activationFailures()
{
    QFETCH(QString, failure);
    ScaleSimulator scale(2);
    ScaleDriver holder; // keeps the port busy in the last case
    ScaleDriver driver;
    // The driver starts with settings that would open; each case then spoils one of them or
    // occupies the port.
    driver.setModel(2);
    driver.setPort(scale.portName());
    // The text the error must contain: the port's name when the port is at fault, the word for
    // model when none is chosen.
    QString mention = scale.portName();
    if (failure == QLatin1String("no model")) {
        driver.setModel(0);
        mention = QStringLiteral("modelo");
    } else if (failure == QLatin1String("no such port")) {
        driver.setPort(QStringLiteral("/dev/ttyZOPnone"));
        mention = QStringLiteral("/dev/ttyZOPnone");
    } else {
        // The first driver to open the port keeps others out. It stays in scope to the end, so the
        // port is still taken when the later checks run.
        holder.setPort(scale.portName());
        holder.setModel(2);
        holder.activate();
    }
    const QString error = activationError(driver);
    QVERIFY2(error.contains(mention), qPrintable(error));
    QVERIFY(!driver.isActive());
    // A driver that failed to open turns the request down at once instead of accepting it and
    // timing out.
    QVERIFY(!driver.requestWeight(readingTimeout));
}

void TestScaleDriver::readsEveryModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<ScaleSimulator::State>("state");
    // Seventeen models in four states make 68 rows. Silent, Garbage and Flood are left to tests of
    // their own.
    for (int model = 1; model <= 17; ++model) {
        QTest::addRow("model %d stable", model) << model << State::Stable;
        QTest::addRow("model %d unstable", model) << model << State::Unstable;
        QTest::addRow("model %d negative", model) << model << State::Negative;
        QTest::addRow("model %d overload", model) << model << State::Overload;
    }
}

void TestScaleDriver::readsEveryModel()
{
    QFETCH(int, model);
    QFETCH(ScaleSimulator::State, state);
    ScaleSimulator scale(model);
    scale.setState(state, 1.25);
    auto driver = driverOn(scale, model);
    const auto answer = readOnce(*driver);
    QVERIFY(answer);
    // Only a stable load is reported as its weight. For the other three states any number below
    // zero passes; which one it is goes unchecked here.
    if (state == State::Stable)
        QCOMPARE(answer->weight, 1.25);
    else
        QVERIFY2(answer->weight < 0, qPrintable(QString::number(answer->weight)));
    // Needed ahead of the next check, because an empty text is contained in every frame and would
    // pass it.
    QVERIFY(!answer->raw.isEmpty());
    QVERIFY2(scale.frame(state, 1.25).contains(answer->raw.toLatin1()), qPrintable(answer->raw));
    QVERIFY(scale.requests() <= 1); // a streaming scale is asked nothing
}

void TestScaleDriver::everyListSettingOpensAPseudoTerminal_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("position");
    // Counts of list positions. Stop bits has four, including the one without a value, which
    // leaves the setting alone and must still open. Together they make 26 rows.
    const QList<std::pair<QString, int>> lists{
        {"baud", 9}, {"data bits", 4}, {"parity", 5}, {"stop bits", 4}, {"handshake", 4}};
    for (const auto& [setting, count] : lists)
        for (int i = 0; i < count; ++i)
            QTest::addRow("%s %d", qPrintable(setting), i) << setting << i;
}

// A pseudo-terminal refuses the modem-line calls (DTR); the port must still
// open and read, as a real port would.
void TestScaleDriver::everyListSettingOpensAPseudoTerminal()
{
    QFETCH(QString, setting);
    QFETCH(int, position);
    ScaleSimulator scale(2);
    scale.setState(State::Stable, 0.5);
    ScaleDriver driver;
    driver.setPort(scale.portName());
    driver.setModel(2);
    // Applied before activation, so the port is opened with the setting under test.
    setByName(driver, setting, position);
    const QString error = activationError(driver);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto answer = readOnce(driver);
    QVERIFY(answer);
    QCOMPARE(answer->weight, 0.5);
}

void TestScaleDriver::silentScaleEndsWithinTheTimeOut()
{
    ScaleSimulator scale(2);
    scale.setState(State::Silent);
    auto driver = driverOn(scale, 2);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    QVERIFY(driver->requestWeight(readingTimeout));
    QVERIFY(read.wait(readingTimeout + 2000));
    // Nothing arrived at all, so the code is noReply and the text is empty; bytes without a frame
    // would give invalid.
    QCOMPARE(read.at(0).at(0).toDouble(), weight::noReply);
    QCOMPARE(read.at(0).at(1).toString(), QString());
    // Another full time-out goes by to catch a second answer or a repeated request from a timer
    // left running.
    QTest::qWait(readingTimeout);
    QCOMPARE(read.count(), 1);
    QCOMPARE(scale.requests(), 1);
    QVERIFY(!driver->isReading());
    QVERIFY(driver->isActive()); // a silent scale stops nothing
}

void TestScaleDriver::garbageBeforeTheFrameIsSkipped_data()
{
    QTest::addColumn<int>("model");
    for (int model : {1, 5, 7, 9, 12, 14, 15})
        QTest::addRow("model %d", model) << model;
}

void TestScaleDriver::garbageBeforeTheFrameIsSkipped()
{
    QFETCH(int, model);
    ScaleSimulator scale(model);
    scale.setState(State::Stable, 1.25);
    // The line end closes the garbage like a finished line. The driver has to pass over it and go
    // on to the real frame within the same reading, giving 1.25 and not invalid.
    scale.setNoise(ScaleSimulator::garbage() + "\r\n");
    auto driver = driverOn(scale, model);
    const auto answer = readOnce(*driver);
    QVERIFY(answer);
    QCOMPARE(answer->weight, 1.25);
}

void TestScaleDriver::garbageOnlyIsAnInvalidReading()
{
    ScaleSimulator scale(2);
    scale.setState(State::Garbage);
    auto driver = driverOn(scale, 2);
    const auto answer = readOnce(*driver, readingTimeout);
    QVERIFY(answer);
    // Bytes came but no frame among them, so the code is invalid and not noReply, and the text
    // keeps exactly what was received.
    QCOMPARE(answer->weight, weight::invalid);
    QCOMPARE(answer->raw.toLatin1(), ScaleSimulator::garbage());
}

void TestScaleDriver::framesInPiecesAreJoined_data()
{
    QTest::addColumn<int>("model");
    for (int model : {2, 5, 7, 9, 12, 14, 17})
        QTest::addRow("model %d", model) << model;
}

void TestScaleDriver::framesInPiecesAreJoined()
{
    QFETCH(int, model);
    ScaleSimulator scale(model);
    scale.setState(State::Stable, 1.25);
    scale.setTrickle(true);
    auto driver = driverOn(scale, model);
    // Three seconds instead of the default two leave room for a frame that arrives bit by bit.
    const auto answer = readOnce(*driver, 3000);
    QVERIFY(answer);
    QCOMPARE(answer->weight, 1.25);
}

void TestScaleDriver::floodNeitherGrowsNorBlocks_data()
{
    QTest::addColumn<int>("model");
    for (int model : {2, 7, 12, 14, 17})
        QTest::addRow("model %d", model) << model;
}

void TestScaleDriver::floodNeitherGrowsNorBlocks()
{
    QFETCH(int, model);
    ScaleSimulator scale(model);
    auto driver = driverOn(scale, model);
    // Set after activation, so the port is open before the flood is asked for.
    scale.setState(State::Flood);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    int ticks = 0;
    qsizetype most = 0;
    QTimer clock;
    // Runs only when the driver gives control back to the event loop, so the tick count shows
    // whether it blocks, and the samples show the fullest its buffer was seen.
    connect(&clock, &QTimer::timeout, this, [&] {
        ++ticks;
        most = std::max(most, driver->bufferedBytes());
    });
    // At 10 ms a tick, a 400 ms reading has room for about 40; the five asked for below leave a
    // wide margin for a slow machine.
    clock.start(10);
    QVERIFY(driver->requestWeight(readingTimeout));
    QVERIFY(read.wait(readingTimeout + 3000));
    QCOMPARE(read.at(0).at(0).toDouble(), weight::invalid);
    QVERIFY2(most <= 64, qPrintable(QString::number(most)));
    // The window's own timers keep running while the port floods.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QCOMPARE(read.count(), 1);
}

void TestScaleDriver::requestReturnsBeforeTheReply()
{
    ScaleSimulator scale(2);
    scale.setState(State::Stable, 1.25);
    auto driver = driverOn(scale, 2);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    QVERIFY(driver->requestWeight(2000));
    // No event loop has run since the request, so an answer here would mean that requestWeight had
    // waited for it or made one up.
    QCOMPARE(read.count(), 0);
    QVERIFY(driver->isReading());
    QVERIFY(read.wait(3000));
    QVERIFY(!driver->isReading());
}

void TestScaleDriver::oneReadingInFlight()
{
    ScaleSimulator scale(2);
    scale.setState(State::Silent);
    auto driver = driverOn(scale, 2);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    QVERIFY(driver->requestWeight(readingTimeout));
    // A second request is refused and not queued: after the first one ends and another time-out
    // passes, there is still one answer and one request on the wire.
    QVERIFY(!driver->requestWeight(readingTimeout));
    QVERIFY(read.wait(readingTimeout + 2000));
    QTest::qWait(readingTimeout);
    QCOMPARE(read.count(), 1);
    QCOMPARE(scale.requests(), 1);

    scale.setState(State::Stable, 2.0);
    const auto answer = readOnce(*driver);
    QVERIFY(answer);
    QCOMPARE(answer->weight, 2.0);
    // The outer spy stayed connected while readOnce used its own, so it has counted the time-out
    // and the new weight.
    QCOMPARE(read.count(), 2);
}

void TestScaleDriver::deactivateAnswersThePendingReading()
{
    ScaleSimulator scale(2);
    scale.setState(State::Silent);
    auto driver = driverOn(scale, 2);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    // Far longer than the test lasts, so the answer below can only come from deactivate().
    QVERIFY(driver->requestWeight(5000));
    driver->deactivate();
    // Checked without running the event loop: the pending reading must be answered before
    // deactivate() returns.
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0).at(0).toDouble(), weight::noReply);
    QVERIFY(!driver->isActive());
    QVERIFY(!driver->requestWeight(readingTimeout));
    QTest::qWait(100);
    QCOMPARE(read.count(), 1);
}

void TestScaleDriver::unpluggedDuringAReading()
{
    ScaleSimulator scale(2);
    scale.setState(State::Silent);
    auto driver = driverOn(scale, 2);
    // Both signals write to one list, so their order can be checked as well as their number: the
    // reading is answered first, then the port is reported lost.
    QStringList order;
    connect(driver.get(), &ScaleDriver::weightRead, this, [&](double w) { order << QString::number(w); });
    connect(driver.get(), &ScaleDriver::portLost, this, [&](const QString& reason) {
        order << QStringLiteral("lost");
        // A failure in here leaves just the lambda, but it still marks the test as failed.
        QVERIFY(reason.contains(scale.portName()));
    });
    QVERIFY(driver->requestWeight(5000));
    // Delayed so that the scale disappears while the reading is waiting in the event loop.
    QTimer::singleShot(50, this, [&] { scale.hangUp(); });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 3000);
    QCOMPARE(order, (QStringList{QString::number(weight::noReply), QStringLiteral("lost")}));
    QVERIFY(!driver->isActive());
    QVERIFY(!driver->requestWeight(readingTimeout));
    QTest::qWait(100);
    QCOMPARE(order.size(), 2);
}

void TestScaleDriver::unpluggedWhileIdle()
{
    ScaleSimulator scale(17);
    scale.setState(State::Stable, 1.0);
    auto driver = driverOn(scale, 17);
    QSignalSpy lost(driver.get(), &ScaleDriver::portLost);
    QSignalSpy read(driver.get(), &ScaleDriver::weightRead);
    // Those frames must not raise weightRead, which the read count of 0 confirms at the end.
    QTest::qWait(60); // frames flow while nobody asks
    scale.hangUp();
    // No request is pending, so the driver has to notice the loss by itself.
    QVERIFY(lost.wait(3000));
    QCOMPARE(lost.count(), 1);
    QCOMPARE(read.count(), 0);
    QVERIFY(!driver->isActive());
}

#include "support/testmain.h"
// No widgets are used, so a plain QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestScaleDriver)
#include "tst_scaledriver.moc"
