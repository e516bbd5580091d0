#pragma once

#include <QSerialPort>
#include <optional>

namespace zop::scale {

enum class Handshake { None, XonXoff, RtsCts, DtrDsr };

struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    Handshake handshake = Handshake::None;
};

// The settings screen's list positions (first item 0). A position outside a
// list gives nothing, and so does the empty fourth stop-bits item.
std::optional<qint32> baudAt(int position);
std::optional<QSerialPort::DataBits> dataBitsAt(int position);
std::optional<QSerialPort::Parity> parityAt(int position);
std::optional<QSerialPort::StopBits> stopBitsAt(int position);
std::optional<Handshake> handshakeAt(int position);

// The stop bits to ask the port for. Qt refuses one and a half on Unix;
// there the UART's "two" gives one and a half with five data bits, the only
// size that has them, so "two" is asked for instead.
QSerialPort::StopBits portStopBits(QSerialPort::StopBits wanted);
// Flow control the port does itself; DTR/DSR has none in Qt (the driver
// raises DTR instead).
QSerialPort::FlowControl portFlowControl(Handshake handshake);

} // namespace zop::scale
