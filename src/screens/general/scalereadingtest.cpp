#include "scalereadingtest.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "common/uiservices.h"

#include <QLabel>

namespace zop::screens {

namespace {

const QString noAnswer = QStringLiteral("A balança não respondeu !");
const QColor testColour(Qt::red);

} // namespace

ScaleReadingTest::ScaleReadingTest(QLabel& heading, QObject* parent)
    : QObject(parent),
      heading_(heading),
      idleText_(heading.text()),
      idleColour_(heading.palette().color(QPalette::WindowText)),
      driver_(this),
      timer_(this)
{
    driver_.setObjectName(QStringLiteral("balanca"));
    timer_.setObjectName(QStringLiteral("Timer"));
    connect(&timer_, &QTimer::timeout, this, [this] { driver_.requestWeight(readingTimeoutMs); });
    connect(&driver_, &scale::ScaleDriver::weightRead, this, [this](double weight) { showWeight(weight); });
    connect(&driver_, &scale::ScaleDriver::portLost, this, [this] { portLost(); });
}

ScaleReadingTest::~ScaleReadingTest()
{
    // The port closes with the driver; nothing it says then reaches the heading.
    driver_.disconnect(this);
}

void ScaleReadingTest::start(const ScaleTestSettings& settings)
{
    if (settings.model <= 0 || running())
        return;
    driver_.setPort(settings.port);
    driver_.setModel(settings.model);
    timer_.setInterval(settings.intervalMs);
    driver_.setInterval(settings.intervalMs);
    driver_.setBaud(settings.baud);
    driver_.setParity(settings.parity);
    driver_.setStopBits(settings.stopBits);
    driver_.setDataBits(settings.dataBits);
    driver_.setHandshake(settings.handshake);
    try {
        driver_.activate();
    } catch (const Error&) {
        timer_.stop();
        driver_.deactivate();
        say(noAnswer);
        return;
    }
    // A timer of no interval never ticks: the port stays open, nothing is asked.
    if (settings.intervalMs > 0)
        timer_.start();
    setHeading(QStringLiteral("Aguardando resposta da balança...Faça uma pesagem !!!"), testColour);
}

void ScaleReadingTest::stop()
{
    timer_.stop();
    if (!driver_.isActive())
        return;
    driver_.deactivate();
    restoreHeading();
}

void ScaleReadingTest::showWeight(double weight)
{
    // The answer to a reading cut short by a stop shows nothing.
    if (!running())
        return;
    if (weight < 0)
        setHeading(QStringLiteral("Fazendo a leitura da balança..."), testColour);
    else if (weight == 0)
        setHeading(QStringLiteral("Coloque o produto sobre a balança."), testColour);
    else
        setHeading(QStringLiteral("Leitura de peso ") + formatapeso(weight), testColour);
}

// Unplugged during the test: the driver has closed the port already.
void ScaleReadingTest::portLost()
{
    timer_.stop();
    restoreHeading();
    say(noAnswer);
}

void ScaleReadingTest::restoreHeading()
{
    setHeading(idleText_, idleColour_);
}

void ScaleReadingTest::setHeading(const QString& text, const QColor& colour)
{
    heading_.setText(text);
    QPalette p = heading_.palette();
    p.setColor(QPalette::WindowText, colour);
    heading_.setPalette(p);
}

} // namespace zop::screens
