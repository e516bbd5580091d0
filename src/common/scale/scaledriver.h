#pragma once

#include "protocol.h"
#include "serialsettings.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

namespace zop::scale {

// A checkout scale on a serial port. Settings are taken by the positions of
// the settings screen's lists; a position outside a list leaves the setting
// as it was. Readings are asynchronous: requestWeight() returns at once and
// weightRead follows from the event loop, so the window never waits on the
// scale. One reading at a time: a request made while one is pending is
// refused, and each accepted request is answered by exactly one weightRead
// (weight below zero when unstable, invalid, late or lost; see weight.h),
// unless the driver is destroyed first.
class ScaleDriver : public QObject {
    Q_OBJECT

public:
    explicit ScaleDriver(QObject* parent = nullptr);
    ~ScaleDriver() override;

    void setPort(const QString& name); // "COM1", "/dev/ttyUSB0"; used at the next activate()
    QString port() const { return portName_; }
    void setModel(int position);
    int model() const { return model_; }
    // Kept for the caller's timer; every reading here is asked for, so the
    // driver paces nothing by itself.
    void setInterval(int milliseconds) { interval_ = milliseconds; }
    int interval() const { return interval_; }

    void setBaud(int position);
    void setParity(int position);
    void setStopBits(int position);
    void setDataBits(int position);
    void setHandshake(int position);
    const SerialSettings& serialSettings() const { return settings_; }

    // Opens the port; throws zop::Error with the reason when it cannot (no
    // model chosen, no such port, port in use).
    void activate();
    // Closes the port; a pending reading is answered as not replied.
    void deactivate();
    bool isActive() const { return port_.isOpen(); }

    // Asks for one weight; weightRead comes within timeoutMs. False (and no
    // signal) when the port is closed or a reading is already pending.
    bool requestWeight(int timeoutMs);
    bool isReading() const { return pending_; }
    // Bytes held for the pending reading (bounded, whatever the port sends).
    qsizetype bufferedBytes() const { return reader_ ? reader_->buffered() : 0; }

signals:
    void weightRead(double weight, const QString& rawReply);
    // The port failed while open (device unplugged, read or write error).
    // The driver has closed it; a pending reading was answered first.
    void portLost(const QString& reason);

private:
    void applySettings();
    void raiseDtrIfAsked();
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void onLost();
    void onTimeout();
    void finish(double weight, const QByteArray& raw);

    QString portName_ = QStringLiteral("COM1");
    int model_ = 0;
    int interval_ = 0;
    SerialSettings settings_;
    std::shared_ptr<const ScaleProtocol> protocol_;

    QSerialPort port_;
    QTimer timeout_;
    std::unique_ptr<ReplyReader> reader_;
    QByteArray received_; // tail of what the pending reading got, for its raw text
    bool pending_ = false;
    bool lossQueued_ = false;
};

} // namespace zop::scale
