#include "connectionproblem.h"

#include <QRegularExpression>
#include <QSqlError>

namespace zop::db {

ConnectionProblem serverConnectionProblem(const QSqlError& e)
{
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    auto says = [&t](const char* words) { return t.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString code = e.nativeErrorCode();
    // Class 28 covers both a refused login and pg_hba.conf turning the
    // computer away; only the text tells them apart.
    if (says("pg_hba.conf"))
        return ConnectionProblem::ComputerRefused;
    if (code == QLatin1String("28P01") || code == QLatin1String("28000") || says("authentication failed for user")
        || says("no password supplied")
        || QRegularExpression(QStringLiteral("role \".*\" does not exist")).match(t).hasMatch())
        return ConnectionProblem::LoginRefused;
    if (code == QLatin1String("3D000") || QRegularExpression(QStringLiteral("database \".*\" does not exist")).match(t).hasMatch())
        return ConnectionProblem::DatabaseMissing;
    for (const char* silence : {"Connection refused", "timeout expired", "timed out", "No route to host",
                                "Network is unreachable", "could not translate host name",
                                "server closed the connection unexpectedly", "Connection reset", "could not connect"})
        if (says(silence))
            return ConnectionProblem::ServerSilent;
    return ConnectionProblem::Other;
}

QString serverProblemSentence(ConnectionProblem problem, const QString& host, int port, const QString& user,
                              const QString& database)
{
    switch (problem) {
    case ConnectionProblem::ServerSilent:
        return QStringLiteral("O servidor %1 não responde na porta %2.").arg(host).arg(port);
    case ConnectionProblem::ComputerRefused:
        return QStringLiteral("O servidor %1 recusou a conexão deste computador (regras de acesso do servidor).").arg(host);
    case ConnectionProblem::LoginRefused:
        return QStringLiteral("O servidor %1 recusou o usuário \"%2\" ou a senha.").arg(host, user);
    case ConnectionProblem::DatabaseMissing:
        return QStringLiteral("O banco de dados \"%1\" não existe no servidor %2.").arg(database, host);
    case ConnectionProblem::NotAShopDatabase:
        return QStringLiteral("O banco de dados \"%1\" do servidor %2 não é o banco de dados de uma loja.").arg(database, host);
    default:
        return QStringLiteral("O servidor %1 não aceitou a conexão.").arg(host);
    }
}

} // namespace zop::db
