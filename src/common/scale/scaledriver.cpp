#include "scaledriver.h"

#include "common/errors.h"
#include "models.h"

#include <algorithm>

namespace zop::scale {

namespace {

// Enough of a failed reading's bytes to show what the scale said.
constexpr qsizetype rawTail = 64;
// Qt stops reading the device when its buffer holds this much; the driver
// drains it on every notice, so a flooding port never grows memory.
constexpr qint64 portBuffer = 4096;

bool isFatal(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError: // unplugged
    case QSerialPort::ReadError:     // a pseudo-terminal whose other side hung up
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        return true;
    default:
        // Modem-line calls that a device does not support (a pseudo-terminal
        // refuses them all) must not make the port unusable.
        return false;
    }
}

// A list position outside its list gives no value and leaves the setting.
template <typename T>
bool assign(T& setting, std::optional<T> value)
{
    if (value)
        setting = *value;
    return value.has_value();
}

} // namespace

ScaleDriver::ScaleDriver(QObject* parent) : QObject(parent)
{
    port_.setReadBufferSize(portBuffer);
    timeout_.setSingleShot(true);
    connect(&port_, &QSerialPort::readyRead, this, &ScaleDriver::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &ScaleDriver::onError);
    connect(&timeout_, &QTimer::timeout, this, &ScaleDriver::onTimeout);
}

ScaleDriver::~ScaleDriver()
{
    // A pending reading dies with the driver, unanswered.
    disconnect(&port_, nullptr, this, nullptr);
    port_.close();
}

void ScaleDriver::setPort(const QString& name)
{
    portName_ = name;
}

void ScaleDriver::setModel(int position)
{
    if (position < 0 || position >= modelCount)
        return;
    model_ = position;
    protocol_ = protocolForModel(position); // a pending reading keeps its own
}

void ScaleDriver::setBaud(int position)
{
    if (assign(settings_.baudRate, baudAt(position)))
        applySettings();
}

void ScaleDriver::setParity(int position)
{
    if (assign(settings_.parity, parityAt(position)))
        applySettings();
}

void ScaleDriver::setStopBits(int position)
{
    if (assign(settings_.stopBits, stopBitsAt(position)))
        applySettings();
}

void ScaleDriver::setDataBits(int position)
{
    if (assign(settings_.dataBits, dataBitsAt(position)))
        applySettings();
}

void ScaleDriver::setHandshake(int position)
{
    if (assign(settings_.handshake, handshakeAt(position))) {
        applySettings();
        raiseDtrIfAsked();
    }
}

// On a closed port the values are kept for open(); on an open one they take
// effect at once.
void ScaleDriver::applySettings()
{
    port_.setBaudRate(settings_.baudRate);
    port_.setDataBits(settings_.dataBits);
    port_.setParity(settings_.parity);
    port_.setStopBits(portStopBits(settings_.stopBits));
    port_.setFlowControl(portFlowControl(settings_.handshake));
}

// A DTR/DSR scale talks while the computer holds DTR. A device without modem
// lines (a pseudo-terminal) refuses the call; reading still works there.
void ScaleDriver::raiseDtrIfAsked()
{
    if (isActive() && settings_.handshake == Handshake::DtrDsr && !port_.setDataTerminalReady(true))
        port_.clearError();
}

void ScaleDriver::activate()
{
    if (isActive())
        return;
    if (!protocol_)
        throw Error(QStringLiteral("Nenhum modelo de balança foi escolhido."));
    port_.setPortName(portName_);
    applySettings();
    if (!port_.open(QIODevice::ReadWrite)) {
        const QString reason = port_.errorString();
        port_.clearError();
        throw Error(QStringLiteral("A porta \"%1\" da balança não abriu: %2").arg(portName_, reason));
    }
    lossQueued_ = false;
    port_.clear(QSerialPort::Input); // what the scale sent before we listened answers nothing
    port_.clearError();
    raiseDtrIfAsked();
}

void ScaleDriver::deactivate()
{
    timeout_.stop();
    port_.close();
    if (pending_)
        finish(weight::noReply, received_);
}

bool ScaleDriver::requestWeight(int timeoutMs)
{
    if (!isActive() || pending_ || !protocol_)
        return false;
    pending_ = true;
    port_.readAll(); // what came before the request answers nothing
    reader_ = std::make_unique<ReplyReader>(protocol_);
    received_.clear();
    const QByteArray ask = protocol_->request();
    if (!ask.isEmpty())
        port_.write(ask); // a failure comes back through errorOccurred
    timeout_.start(std::max(0, timeoutMs));
    return true;
}

void ScaleDriver::onReadyRead()
{
    const QByteArray bytes = port_.readAll();
    if (!pending_)
        return;
    received_ = (received_ + bytes).right(rawTail);
    if (auto reading = reader_->feed(bytes))
        finish(reading->weight, reading->frame);
}

void ScaleDriver::onTimeout()
{
    if (pending_)
        finish(reader_->sawBytes() ? weight::invalid : weight::noReply, received_);
}

void ScaleDriver::finish(double weight, const QByteArray& raw)
{
    pending_ = false;
    timeout_.stop();
    emit weightRead(weight, QString::fromLatin1(raw));
}

void ScaleDriver::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || !port_.isOpen())
        return; // failures to open are reported by activate()
    if (!isFatal(error)) {
        port_.clearError();
        return;
    }
    // Closing the port inside its own notification is unsafe; a hung-up
    // device keeps notifying until then, so the close is queued once.
    if (!lossQueued_) {
        lossQueued_ = true;
        QMetaObject::invokeMethod(this, &ScaleDriver::onLost, Qt::QueuedConnection);
    }
}

void ScaleDriver::onLost()
{
    if (!lossQueued_ || !port_.isOpen())
        return;
    const QString reason = port_.errorString();
    deactivate();
    emit portLost(QStringLiteral("A balança deixou de responder na porta \"%1\": %2").arg(portName_, reason));
}

} // namespace zop::scale
