#include "provisioning.h"

#include "common/errors.h"
#include "database.h"
#include "schemaupgrade.h"
#include "tabledataset.h"

#include <QSqlQuery>

namespace zop::db {

namespace {

bool isEmpty(Database& database, const QString& table)
{
    QSqlQuery q = database.run(QStringLiteral("select count(*) from %1").arg(table));
    return q.next() && q.value(0).toInt() == 0;
}

} // namespace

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
