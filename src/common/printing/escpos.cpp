#include "escpos.h"

#include "codepage850.h"
#include "common/errors.h"

#include <QRegularExpression>

namespace zop::escpos {

namespace {

const QByteArray lineFeed("\n");
const QByteArray boldOn("\x1b\x45\x01", 3);
const QByteArray boldOff("\x1b\x45\x00", 3);
const QByteArray centred("\x1b\x61\x01", 3);
const QByteArray leftAligned("\x1b\x61\x00", 3);
// ESC d 5: print and feed five lines, so the text clears the cutter.
const QByteArray feedFive("\x1b\x64\x05", 3);

QByteArray line(const QString& text)
{
    return toCodePage850(text) + lineFeed;
}

} // namespace

QByteArray cutCommand(const ReceiptModel& model)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;#]+"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,3}$"));
    QByteArray bytes;
    for (const QString& code : model.guilhotina.split(separators, Qt::SkipEmptyParts)) {
        const uint value = code.toUInt();
        if (!decimal.match(code).hasMatch() || value > 255)
            throw Error(QStringLiteral("O comando de guilhotina do modelo \"%1\" não é válido: \"%2\". "
                                       "Informe os códigos decimais separados por vírgula, como 29,86,66,0 !!")
                            .arg(model.descricao, model.guilhotina));
        bytes.append(char(value));
    }
    return bytes;
}

QByteArray testReceipt(const QString& printer, const std::optional<ReceiptModel>& model, const QDateTime& when)
{
    QByteArray receipt = initialize + codePage850;
    receipt += centred + boldOn + line(QStringLiteral("TESTE DE IMPRESSÃO")) + boldOff;
    receipt += line(QStringLiteral("Configuração do sistema")) + leftAligned + lineFeed;
    receipt += line(QStringLiteral("Impressora: %1").arg(printer));
    receipt += line(QStringLiteral("Modelo: %1").arg(model ? model->descricao : QStringLiteral("padrão ESC/POS")));
    receipt += line(QStringLiteral("Data: %1").arg(when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    receipt += line(QStringLiteral("Acentuação: áéíóú âêô ãõ ç ÁÉÍÓÚ ÂÊÔ ÃÕ Ç"));
    receipt += feedFive;
    receipt += model ? cutCommand(*model) : standardCut;
    return receipt;
}

} // namespace zop::escpos
