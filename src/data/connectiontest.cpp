#include "connectiontest.h"

#include "schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace zop::db {

namespace {

const QString systemFile = QStringLiteral("sistema.db");

QString operatorsText(int count)
{
    if (count == 0)
        return QStringLiteral("nenhum operador");
    if (count == 1)
        return QStringLiteral("1 operador");
    return QStringLiteral("%1 operadores").arg(count);
}

// A name of its own, so that a test never touches the program's connections.
QString probeName()
{
    return QStringLiteral("zop_teste_") + QUuid::createUuid().toString(QUuid::Id128);
}

ConnectionReport failed(const ConnectionError& e)
{
    return {false, e.problem(), e.sentence()};
}

} // namespace

int serverPort(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw ConnectionError(ConnectionProblem::PortMissing, QStringLiteral("A porta do servidor não foi informada."));
    bool ok = true;
    for (QChar c : t)
        ok = ok && c.isDigit();
    const int port = ok ? t.toInt(&ok) : 0;
    if (!ok || port < 1 || port > 65535)
        throw ConnectionError(ConnectionProblem::PortInvalid,
                              QStringLiteral("Porta do servidor inválida: \"%1\" não é um número de 1 a 65535.").arg(text));
    return port;
}

bool isShopDatabase(Database& database)
{
    QStringList system;
    for (const TableDef* t : allTables())
        if (t->scope == Scope::System)
            system << QLatin1String(t->name);
    return database.hasAnyTable(system);
}

int operatorCount(Database& database)
{
    if (!database.hasAnyTable({QStringLiteral("funcion")}))
        return 0;
    QSqlQuery q = database.run(QStringLiteral("select count(*) from funcion"));
    return q.next() ? q.value(0).toInt() : 0;
}

ConnectionReport testServer(const ServerLocation& where)
{
    try {
        if (where.host.trimmed().isEmpty())
            throw ConnectionError(ConnectionProblem::ServerNotGiven, QStringLiteral("O servidor do banco de dados não foi informado."));
        Database probe(probeName());
        probe.openPostgres(where);
        QSqlQuery v = probe.run(QStringLiteral("show server_version"));
        const QString version = v.next() ? v.value(0).toString() : QString();
        if (!isShopDatabase(probe)) {
            const auto problem = ConnectionProblem::NotAShopDatabase;
            throw ConnectionError(problem, serverProblemSentence(problem, where.host, where.port, where.user, where.database));
        }
        const int operators = operatorCount(probe);
        return {true, ConnectionProblem::Other,
                QStringLiteral("Conexão bem-sucedida com o servidor %1 na porta %2 (PostgreSQL %3).\n"
                               "O banco de dados \"%4\" é o banco de dados de uma loja, com %5.")
                    .arg(where.host)
                    .arg(where.port)
                    .arg(version, where.database, operatorsText(operators))};
    } catch (const ConnectionError& e) {
        return failed(e);
    } catch (const Error& e) {
        return {false, ConnectionProblem::Other, e.text()};
    }
}

ConnectionReport testFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    try {
        if (folder.trimmed().isEmpty())
            throw ConnectionError(ConnectionProblem::FolderNotGiven, QStringLiteral("A pasta do banco de dados não foi informada."));
        if (!QDir(folder).exists())
            throw ConnectionError(ConnectionProblem::FolderMissing, QStringLiteral("A pasta %1 não existe.").arg(shown));
        const QString file = QDir(folder).filePath(systemFile);
        if (!QFileInfo::exists(file))
            throw ConnectionError(ConnectionProblem::NoSystemDatabase,
                                  QStringLiteral("Não existe banco de dados do sistema na pasta %1.").arg(shown));
        Database probe(probeName());
        try {
            probe.openSqlite(file);
        } catch (const Error& e) {
            throw ConnectionError(ConnectionProblem::NoSystemDatabase,
                                  QStringLiteral("O arquivo %1 não é um banco de dados do sistema.").arg(QDir::toNativeSeparators(file)),
                                  e.text());
        }
        if (!isShopDatabase(probe))
            throw ConnectionError(ConnectionProblem::NotAShopDatabase,
                                  QStringLiteral("O banco de dados %1 não é o banco de dados de uma loja.").arg(QDir::toNativeSeparators(file)));
        return {true, ConnectionProblem::Other,
                QStringLiteral("O banco de dados %1 é o banco de dados de uma loja, com %2.")
                    .arg(QDir::toNativeSeparators(file), operatorsText(operatorCount(probe)))};
    } catch (const ConnectionError& e) {
        return failed(e);
    } catch (const Error& e) {
        return {false, ConnectionProblem::Other, e.text()};
    }
}

} // namespace zop::db
