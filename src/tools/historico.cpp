/*
 * Prints the changes of the terminal in the working folder and of its shop as CSV. historico works
 * out the start day and opens the terminal's SQLite file; connectShop then reads from it where the
 * shop's database is, a SQLite file or a PostgreSQL server. Both must be open before
 * history::allChanges reads them. An exception on the way ends in one catch, which prints it and
 * returns 1.
 */
#include "historico.h"

#include "common/errors.h"
#include "data/connectiontest.h"
#include "data/database.h"
#include "data/dm.h"
#include "data/history/changelist.h"
#include "data/values.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace zop::tools {

namespace {

// A day as typed: 2026-12-15 or 15/12/2026.
QDate dayOf(const QString& text)
{
    // Tried in order: 15/12/2026 fails the first format and matches the second. The separators
    // differ, so no text fits both.
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")})
        if (const QDate d = QDate::fromString(text.trimmed(), format); d.isValid())
            return d;
    throw Error(QStringLiteral("Data inválida: \"%1\" (use AAAA-MM-DD ou DD/MM/AAAA).").arg(text));
}

// The shop's database as this terminal's `path` names it; only read.
void connectShop(db::Database& local, db::Database& shop)
{
    // The values are read by position below, so the order of these columns matters.
    QSqlQuery q = local.run(QStringLiteral("select local, dados, ipserver, hostserver, portabanco, user, pw, banco from path"));
    if (!q.next())
        throw Error(QStringLiteral("O terminal não tem configuração (tabela path vazia)."));
    if (db::normalized(q.value(0), db::FieldType::Boolean).toBool()) {
        const QString file = QDir(q.value(1).toString()).filePath(Tdm::systemDatabaseFile());
        // SQLite by default creates a missing file when opening it, so a wrong folder has to be
        // caught before that.
        if (!QFileInfo(file).isFile())
            throw Error(QStringLiteral("Não existe banco de dados do sistema em %1").arg(QDir::toNativeSeparators(file)));
        shop.openSqlite(file);
        return;
    }
    db::ServerLocation where;
    where.host = q.value(2).toString().trimmed();
    // hostserver counts only when ipserver is blank.
    if (where.host.isEmpty())
        where.host = q.value(3).toString().trimmed();
    where.port = db::serverPort(q.value(4).toString());
    where.user = q.value(5).toString();
    where.password = q.value(6).toString();
    where.database = q.value(7).toString();
    shop.openPostgres(where);
}

} // namespace

int historico(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Mostra o histórico de alterações deste terminal (pasta de trabalho atual) e da sua loja,\n"
        "da mais nova para a mais antiga, em CSV."));
    p.addHelpOption();
    p.addOption({QStringLiteral("desde"), QStringLiteral("Só as alterações a partir deste dia (AAAA-MM-DD ou DD/MM/AAAA)."),
                 QStringLiteral("DATA")});
    p.process(QStringList{QStringLiteral("configsistema-admin historico")} + args);
    QTextStream err(stderr);
    try {
        QDateTime since;
        // Becomes midnight at the start of that day, local time; without the option `since` stays
        // null.
        if (p.isSet(QStringLiteral("desde")))
            since = QDateTime(dayOf(p.value(QStringLiteral("desde"))), QTime(0, 0));
        const QString file = QDir::current().filePath(Tdm::localDatabaseFile());
        if (!QFileInfo(file).isFile())
            throw Error(QStringLiteral("Não existe banco de dados do terminal em %1").arg(QDir::toNativeSeparators(file)));
        db::Database local(QStringLiteral("terminal"));
        local.openSqlite(file);
        db::Database shop(QStringLiteral("sistema"));
        connectShop(local, shop);
        QTextStream(stdout) << history::csv(history::allChanges(local, &shop, since)) << Qt::flush;
        return 0;
    } catch (const std::exception& e) {
        err << errorText(e) << Qt::endl;
        return 1;
    }
}

} // namespace zop::tools
