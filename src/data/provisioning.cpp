#include "provisioning.h"

#include "common/errors.h"
#include "database.h"
#include "schemaupgrade.h"
#include "tabledataset.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace zop::db {

namespace {

bool isEmpty(Database& database, const QString& table)
{
    QSqlQuery q = database.run(QStringLiteral("select count(*) from %1").arg(table));
    return q.next() && q.value(0).toInt() == 0;
}

// Database names are put into CREATE DATABASE as they are: plain ones only.
QString checkedName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,63}$"));
    if (!plain.match(name).hasMatch())
        throw Error(QStringLiteral("Nome de banco de dados inválido: \"%1\" (use letras sem acento, números, \"_\" e \"-\", até 63).")
                        .arg(name));
    return name;
}

// The server's own database, which every role may reach unless told otherwise.
void openMaintenance(Database& admin, const ServerLocation& where)
{
    auto maintenance = where;
    maintenance.database = QStringLiteral("postgres");
    try {
        admin.openPostgres(maintenance);
    } catch (const Error&) {
        maintenance.database = QStringLiteral("template1");
        admin.openPostgres(maintenance);
    }
}

QString noRightSentence(const ServerLocation& where)
{
    return QStringLiteral("O usuário \"%1\" não tem o direito de criar bancos de dados no servidor %2. "
                          "Peça ao administrador do servidor que crie o banco de dados \"%3\" "
                          "ou que dê esse direito ao usuário (CREATEDB), ou use um usuário que o tenha.")
        .arg(where.user, where.host, where.database);
}

} // namespace

bool createServerDatabase(const ServerLocation& where)
{
    const QString name = checkedName(where.database);
    Database admin(QStringLiteral("zop_criar_") + QUuid::createUuid().toString(QUuid::Id128));
    openMaintenance(admin, where);
    QSqlQuery exists = admin.run(QStringLiteral("select 1 from pg_database where datname = ?"), {name});
    if (exists.next())
        return false;
    QSqlQuery right = admin.run(QStringLiteral("select rolcreatedb or rolsuper from pg_roles where rolname = current_user"));
    if (!right.next() || !right.value(0).toBool())
        throw Error(noRightSentence(where));
    admin.run(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)); // name checked above
    return true;
}

void dropServerDatabase(const ServerLocation& where)
{
    const QString name = checkedName(where.database);
    Database admin(QStringLiteral("zop_criar_") + QUuid::createUuid().toString(QUuid::Id128));
    openMaintenance(admin, where);
    admin.run(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
}

int operatorCodeWidth()
{
    return tableDef(u"funcion").field(u"codenome")->width;
}

void provisionNewShop(Database& database)
{
    upgradeSchema(database, Scope::System);
    database.startTransaction();
    try {
        // The screens write these tables with statements over their one record.
        for (const char* table : {"sistema", "confignf"})
            if (isEmpty(database, QLatin1String(table)))
                database.run(QStringLiteral("insert into %1 default values").arg(QLatin1String(table)));
        if (isEmpty(database, QStringLiteral("formas"))) {
            const QString insert = QStringLiteral("insert into formas (descricao, evento) values (?, ?)");
            database.run(insert, {QLatin1String(firstCashMethod), 0});
            database.run(insert, {QLatin1String(firstExchangeMethod), 6});
        }
        database.commitForced();
    } catch (...) {
        database.rollback();
        throw;
    }
}

int createFirstOperator(Database& database, const QString& shortCode, const QString& name,
                        const QString& password, int accessRight)
{
    const FieldDef& code = *tableDef(u"funcion").field(u"codenome");
    const FieldDef& secret = *tableDef(u"funcion").field(u"senha");
    if (shortCode.trimmed().isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Informe o código e a senha do operador."));
    // The login compares what is typed with what is stored, so nothing may be cut.
    if (shortCode.size() > code.width || password.size() > secret.width)
        throw Error(QStringLiteral("O código e a senha têm no máximo %1 caracteres.").arg(code.width));
    // The login boxes type capitals only.
    if (shortCode != shortCode.toUpper() || password != password.toUpper())
        throw Error(QStringLiteral("O código e a senha são digitados em letras maiúsculas."));

    provisionNewShop(database);
    QSqlQuery existing = database.run(QStringLiteral("select codigo from funcion where codenome = ?"), {shortCode});
    if (existing.next())
        throw Error(QStringLiteral("Já existe um operador com o código %1.").arg(shortCode));

    database.startTransaction();
    try {
        TableDataset operators(database, tableDef(u"funcion"));
        operators.open();
        operators.append();
        operators.setText(QStringLiteral("nome"), name);
        operators.setText(QStringLiteral("codenome"), shortCode);
        operators.setText(QStringLiteral("senha"), password);
        operators.post();
        const int number = int(operators.asInteger(QStringLiteral("codigo")));
        database.run(QStringLiteral("insert into acessos (codigo, acesso) values (?, ?)"), {number, accessRight});
        database.commitForced();
        return number;
    } catch (...) {
        database.rollback();
        throw;
    }
}

} // namespace zop::db
