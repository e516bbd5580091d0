#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QSerialPortInfo;
class QTreeWidget;

namespace zop::screens::pix {

struct SerialPort {
    QString name; // as a serial port is opened by name ("COM3", "ttyUSB0")
    QString description;
    QString maker;
};

SerialPort serialPortOf(const QSerialPortInfo& info);
// The serial ports of this computer, as Qt SerialPort lists them.
QList<SerialPort> computerSerialPorts();

// Where the PIN pad detection finds ports; the computer's by default.
using PortSource = std::function<QList<SerialPort>()>;
void setPortSource(PortSource source); // an empty source puts the default back
QList<SerialPort> availableSerialPorts();

// Lists ports with their description and maker; "&OK" or a double click
// chooses the selected one.
class PortChooser : public QDialog {
    Q_OBJECT
public:
    explicit PortChooser(const QList<SerialPort>& ports, QWidget* parent = nullptr);
    // The chosen port's name; "" when none is selected.
    QString chosen() const;

private:
    QTreeWidget* list_;
};

} // namespace zop::screens::pix
