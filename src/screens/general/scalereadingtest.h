#pragma once

#include "common/scale/scaledriver.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

namespace zop::screens {

// The scale settings on the screen, by list position (-1: no item chosen).
struct ScaleTestSettings {
    QString port;
    int model = 0;
    int intervalMs = 0;
    int baud = -1;
    int parity = -1;
    int stopBits = -1;
    int dataBits = -1;
    int handshake = -1;
};

// The live weight test of the checkout scale: while it runs, the port is
// open and each tick of the reading timer asks the scale for one weight,
// shown in the screen's heading. Readings are asynchronous and at most one
// is in flight, so a slow or silent scale never freezes the window.
class ScaleReadingTest : public QObject {
    Q_OBJECT
public:
    // The heading is the screen's; its own text and colour come back on a stop.
    ScaleReadingTest(QLabel& heading, QObject* parent = nullptr);

    ~ScaleReadingTest() override;

    // Opens the port with the given settings and starts asking for weights.
    // Model "Nenhum" or none does nothing; a port that does not open gives
    // the alert and leaves the test stopped.
    void start(const ScaleTestSettings& settings);
    // Closes the port; the heading shows the screen's own title again.
    void stop();
    bool running() const { return driver_.isActive(); }

    static constexpr int readingTimeoutMs = 1000;

private:
    void showWeight(double weight);
    void portLost();
    void restoreHeading();
    void setHeading(const QString& text, const QColor& colour);

    QLabel& heading_;
    const QString idleText_;
    const QColor idleColour_;
    scale::ScaleDriver driver_;
    QTimer timer_;
};

} // namespace zop::screens
