#include "serialsettings.h"

#include <array>

namespace zop::scale {

namespace {

template <typename T, std::size_t N>
std::optional<T> at(const std::array<T, N>& list, int position)
{
    if (position < 0 || position >= static_cast<int>(N))
        return std::nullopt;
    return list[static_cast<std::size_t>(position)];
}

constexpr std::array<qint32, 9> bauds{2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
constexpr std::array dataBits{QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7, QSerialPort::Data8};
constexpr std::array parities{QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                              QSerialPort::MarkParity, QSerialPort::SpaceParity};
constexpr std::array stopBits{QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
constexpr std::array handshakes{Handshake::None, Handshake::XonXoff, Handshake::RtsCts, Handshake::DtrDsr};

} // namespace

std::optional<qint32> baudAt(int position)
{
    return at(bauds, position);
}

std::optional<QSerialPort::DataBits> dataBitsAt(int position)
{
    return at(dataBits, position);
}

std::optional<QSerialPort::Parity> parityAt(int position)
{
    return at(parities, position);
}

std::optional<QSerialPort::StopBits> stopBitsAt(int position)
{
    return at(stopBits, position);
}

std::optional<Handshake> handshakeAt(int position)
{
    return at(handshakes, position);
}

QSerialPort::StopBits portStopBits(QSerialPort::StopBits wanted)
{
#ifdef Q_OS_WIN
    return wanted;
#else
    return wanted == QSerialPort::OneAndHalfStop ? QSerialPort::TwoStop : wanted;
#endif
}

QSerialPort::FlowControl portFlowControl(Handshake handshake)
{
    switch (handshake) {
    case Handshake::XonXoff:
        return QSerialPort::SoftwareControl;
    case Handshake::RtsCts:
        return QSerialPort::HardwareControl;
    case Handshake::None:
    case Handshake::DtrDsr:
        break;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace zop::scale
