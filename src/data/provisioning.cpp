#include "provisioning.h"

#include "common/errors.h"
#include "database.h"
#include "tabledataset.h"

#include <QSqlQuery>

namespace zop::db {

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

    database.ensureSchema(Scope::System);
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
