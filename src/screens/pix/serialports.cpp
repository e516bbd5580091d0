#include "serialports.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zop::screens::pix {

namespace {

PortSource& source()
{
    static PortSource current;
    return current;
}

} // namespace

SerialPort serialPortOf(const QSerialPortInfo& info)
{
    return {info.portName(), info.description(), info.manufacturer()};
}

QList<SerialPort> computerSerialPorts()
{
    QList<SerialPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << serialPortOf(info);
    return ports;
}

void setPortSource(PortSource s)
{
    source() = std::move(s);
}

QList<SerialPort> availableSerialPorts()
{
    return source() ? source()() : computerSerialPorts();
}

PortChooser::PortChooser(const QList<SerialPort>& ports, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmportas"));
    setWindowTitle(QStringLiteral("Portas seriais deste computador"));
    list_->setObjectName(QStringLiteral("lvportas"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Porta"), QStringLiteral("Descrição"), QStringLiteral("Fabricante")});
    for (const SerialPort& p : ports)
        list_->addTopLevelItem(new QTreeWidgetItem({p.name, p.description, p.maker}));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btok"));
    auto* cancel = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btcancela"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(520, 260);
}

QString PortChooser::chosen() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->text(0) : QString();
}

} // namespace zop::screens::pix
