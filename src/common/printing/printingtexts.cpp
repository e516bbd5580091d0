#include "printingtexts.h"

namespace zop {

QString cupsUnreachableText(const QString& server)
{
    return QStringLiteral("O serviço de impressão (CUPS) não responde em %1 !!").arg(server);
}

QString cupsSilentText(const QString& server, int seconds)
{
    return QStringLiteral("O serviço de impressão (CUPS) em %1 aceitou a conexão, mas não respondeu em %2 s !!")
        .arg(server)
        .arg(seconds);
}

QString printerNotInstalledText(const QString& printer)
{
    return QStringLiteral("A impressora \"%1\" não está instalada neste computador !!").arg(printer);
}

QString printerNameMissingText()
{
    return QStringLiteral("Informe a impressora que será testada !");
}

QString jobAcceptedText(const QString& printer, int job)
{
    return QStringLiteral("O CUPS aceitou o teste para a impressora \"%1\" (trabalho %2) !").arg(printer).arg(job);
}

QString jobRefusedText(const QString& printer, const QString& reason)
{
    return QStringLiteral("O CUPS recusou o teste para a impressora \"%1\": %2 !!").arg(printer, reason);
}

} // namespace zop
