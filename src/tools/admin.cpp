// configsistema-admin: prepares a new shop without any other program of the
// suite: creates the system tables (in a data folder or on a PostgreSQL
// server) and the first operator holding the right to open the settings;
// "atualizar" adds to a shop's database what a newer release needs, with
// the owner's rights (the program itself never changes a database);
// "terminal" points this working folder at a shop that exists, creating
// nothing in it.
// Passwords are read from standard input, never from the command line.

#include "common/errors.h"
#include "common/newfile.h"
#include "common/portuguese.h"
#include "data/connectiontest.h"
#include "data/database.h"
#include "data/dm.h"
#include "data/printermodels.h"
#include "data/provisioning.h"
#include "data/schemaupgrade.h"
#include "consoleui.h"
#include "copycommand.h"
#include "historico.h"
#include "testarsefaz.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <iostream>

namespace {

using zop::tools::readSecret;

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

zop::db::ServerLocation serverOptions(const QCommandLineParser& p)
{
    zop::db::ServerLocation where;
    where.host = p.value(QStringLiteral("host"));
    where.port = zop::db::serverPort(p.value(QStringLiteral("porta")));
    where.user = p.value(QStringLiteral("usuario"));
    where.database = p.value(QStringLiteral("banco"));
    return where;
}

// Points this terminal (the working folder) at the shop's database: the
// same fields the database location screen writes, and the port.
void pointTerminal(bool local, const QString& folder, const zop::db::ServerLocation& where)
{
    zop::Tdm data(QDir::currentPath());
    if (!data.creationError().isEmpty())
        throw zop::Error(data.creationError());
    auto& path = data.tblpath;
    path.open();
    path.edit();
    path.setBoolean(QStringLiteral("local"), local);
    if (local) {
        path.setText(QStringLiteral("dados"), folder);
    } else {
        path.setText(QStringLiteral("ipserver"), where.host);
        path.setText(QStringLiteral("hostserver"), where.host);
        path.setText(QStringLiteral("portabanco"), QString::number(where.port));
        path.setText(QStringLiteral("user"), where.user);
        path.setText(QStringLiteral("pw"), where.password);
        path.setText(QStringLiteral("banco"), where.database);
    }
    path.post();
    // The receipt-printer models live in each terminal's own database.
    zop::db::addCommonPrinterModels(data.dbdados);
}

// "atualizar" run in a terminal's working folder also gives its empty model
// table the common models; a table with rows is not touched, and a folder
// without a terminal database gets none.
void updatePrinterModels(QTextStream& out)
{
    const QString file = QDir::current().filePath(zop::Tdm::localDatabaseFile());
    if (!QFileInfo::exists(file))
        return;
    zop::db::Database local(QStringLiteral("terminal"));
    local.openSqlite(file);
    if (!local.hasAnyTable({QStringLiteral("iescpos")}))
        return;
    if (const int added = zop::db::addCommonPrinterModels(local))
        out << "Acrescentados: " << added << " modelos de impressora em " << QDir::toNativeSeparators(file) << Qt::endl;
}

bool operatorExists(zop::db::Database& system, const QString& code)
{
    if (!system.hasAnyTable({QStringLiteral("funcion")}))
        return false;
    return system.run(QStringLiteral("select 1 from funcion where codenome = ?"), {code}).next();
}

// "terminal pasta PASTA" / "terminal servidor ...": a further terminal of a
// shop that exists; the shop's database is only read.
int joinShop(const QCommandLineParser& p, const QStringList& args)
{
    const QString kind = args.value(1);
    const bool local = kind == QLatin1String("pasta");
    QString folder;
    zop::db::ServerLocation where;
    zop::db::ConnectionReport report;
    if (local) {
        folder = QDir(args.value(2)).absolutePath();
        report = zop::db::testFolder(folder);
    } else {
        where = serverOptions(p);
        where.password = readSecret(QStringLiteral("Senha do usuário do servidor: "));
        report = zop::db::testServer(where);
    }
    if (!report.ok)
        throw zop::Error(report.text);
    pointTerminal(local, folder, where);
    QTextStream(stdout) << report.text << Qt::endl
                        << "Este terminal (pasta " << QDir::toNativeSeparators(QDir::currentPath())
                        << ") agora usa este banco de dados; entre com um operador da loja." << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (zop::tools::isCopyCommand(argc, argv))
        return zop::tools::copyCommand(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("configsistema-admin"));
    // The help's own words (usage, options, arguments) from Qt's translation.
    zop::installQtPortuguese(app);
    if (app.arguments().value(1) == QLatin1String("testar-sefaz"))
        return zop::tools::testarSefaz(app.arguments().mid(2));
    if (app.arguments().value(1) == QLatin1String("historico"))
        return zop::tools::historico(app.arguments().mid(2));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Cria o banco de dados do sistema e o primeiro operador (direito de acesso 6), ou\n"
        "junta este terminal a uma loja que já existe.\n"
        "  pasta PASTA        banco de dados em uma pasta (arquitetura local)\n"
        "  servidor           banco de dados em um servidor PostgreSQL\n"
        "  terminal pasta PASTA  aponta este terminal (pasta de trabalho atual) para o banco\n"
        "                     de uma loja que já existe, sem criar nada nele\n"
        "  terminal servidor  o mesmo para o banco do servidor das opções --host, --porta,\n"
        "                     --usuario, --banco (pede a senha do usuário do servidor)\n"
        "  testar-sefaz       consulta o status do serviço da SEFAZ (testar-sefaz --help)\n"
        "  exportar ARQUIVO   grava a configuração deste terminal em um arquivo (exportar --help)\n"
        "  importar ARQUIVO   copia para este terminal a configuração do arquivo (importar --help)\n"
        "  historico [--desde DATA]  o histórico de alterações deste terminal e da loja, em CSV\n"
        "  atualizar [PASTA]  acrescenta as tabelas e colunas que faltam (na pasta, ou no\n"
        "                     servidor das opções --host, --porta, --usuario, --banco);\n"
        "                     no servidor, com o usuário dono das tabelas; na pasta de\n"
        "                     trabalho de um terminal sem modelos de impressora, acrescenta\n"
        "                     os modelos mais comuns\n"
        "As senhas são lidas da entrada padrão: para o servidor, primeiro a senha do\n"
        "usuário do servidor, depois a senha do operador."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("modo"), QStringLiteral("pasta, servidor, terminal ou atualizar"));
    p.addPositionalArgument(QStringLiteral("PASTA"), QStringLiteral("a pasta do banco (modo pasta)"));
    p.addOption({QStringLiteral("codigo"), QStringLiteral("Código do operador (maiúsculas, até 10)."), QStringLiteral("codigo")});
    p.addOption({QStringLiteral("nome"), QStringLiteral("Nome do operador."), QStringLiteral("nome"), QStringLiteral("Administrador")});
    p.addOption({QStringLiteral("host"), QStringLiteral("Servidor."), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta do servidor."), QStringLiteral("porta"), QStringLiteral("5432")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário do servidor."), QStringLiteral("usuario")});
    p.addOption({QStringLiteral("banco"), QStringLiteral("Banco no servidor (criado se faltar)."), QStringLiteral("banco"), QStringLiteral("tr71-k")});
    p.addOption({QStringLiteral("terminal"),
                 QStringLiteral("Também aponta este terminal (pasta de trabalho atual) para o banco; se o operador já existe, ele fica como está.")});
    p.process(app);

    const QStringList args = p.positionalArguments();
    const QString mode = args.value(0);
    const bool update = mode == QLatin1String("atualizar");
    const bool join = mode == QLatin1String("terminal");
    if (join) {
        const QString kind = args.value(1);
        if ((kind != QLatin1String("pasta") && kind != QLatin1String("servidor")) || (kind == QLatin1String("pasta") && args.size() < 3))
            p.showHelp(2);
        try {
            return joinShop(p, args);
        } catch (const std::exception& e) {
            err() << zop::errorText(e) << Qt::endl;
            return 1;
        }
    }
    if (!update
        && ((mode != QLatin1String("pasta") && mode != QLatin1String("servidor")) || !p.isSet(QStringLiteral("codigo"))
            || (mode == QLatin1String("pasta") && args.size() < 2))) {
        p.showHelp(2);
    }

    if (update) {
        try {
            zop::db::Database system(QStringLiteral("sistema"));
            if (args.size() >= 2) {
                const QString file = QDir(args[1]).filePath(zop::Tdm::systemDatabaseFile());
                if (!QFileInfo::exists(file))
                    throw zop::Error(QStringLiteral("Não existe banco de dados do sistema em %1").arg(file));
                system.openSqlite(file);
            } else {
                zop::db::ServerLocation where = serverOptions(p);
                where.password = readSecret(QStringLiteral("Senha do usuário do servidor: "));
                system.openPostgres(where);
            }
            const QStringList added = zop::db::upgradeSchema(system, zop::db::Scope::System);
            QTextStream out(stdout);
            if (added.isEmpty())
                out << "Nada a acrescentar: o banco de dados já tem tudo o que esta versão usa." << Qt::endl;
            for (const QString& line : added)
                out << "Acrescentado: " << line << Qt::endl;
            updatePrinterModels(out);
            return 0;
        } catch (const std::exception& e) {
            err() << zop::errorText(e) << Qt::endl;
            return 1;
        }
    }

    try {
        zop::db::Database system(QStringLiteral("sistema"));
        zop::db::ServerLocation where;
        QString folder;
        if (mode == QLatin1String("pasta")) {
            folder = QDir(args[1]).absolutePath();
            // The term texts of the sales programs live in "documentos".
            if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("documentos"))))
                throw zop::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
            const QString file = QDir(folder).filePath(zop::Tdm::systemDatabaseFile());
            // The operators' passwords are in it: the owner and the group only.
            zop::createFileOnce(file, zop::ownerAndGroup);
            system.openSqlite(file);
        } else {
            where = serverOptions(p);
            where.password = readSecret(QStringLiteral("Senha do usuário do servidor: "));
            try {
                system.openPostgres(where);
            } catch (const zop::db::ConnectionError& e) {
                // Only a server that answers without the database gets a new one.
                if (e.problem() != zop::db::ConnectionProblem::DatabaseMissing)
                    throw;
                zop::db::createServerDatabase(where);
                system.openPostgres(where);
            }
        }
        const QString code = p.value(QStringLiteral("codigo"));
        const bool terminal = p.isSet(QStringLiteral("terminal"));
        // A further terminal of a shop that has this operator already: the
        // operator is kept as it is, and the terminal still joins.
        if (terminal && operatorExists(system, code)) {
            system.close();
            pointTerminal(mode == QLatin1String("pasta"), folder, where);
            QTextStream(stdout) << "O operador " << code << " já existe; nenhum operador foi criado. "
                                << "Este terminal agora usa este banco de dados." << Qt::endl;
            return 0;
        }
        const QString password = readSecret(QStringLiteral("Senha do operador: "));
        const int number = zop::db::createFirstOperator(system, code, p.value(QStringLiteral("nome")), password);
        system.close();
        if (terminal)
            pointTerminal(mode == QLatin1String("pasta"), folder, where);
        QTextStream(stdout) << "Operador " << number << " criado com o direito de acesso 6." << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err() << zop::errorText(e) << Qt::endl;
        return 1;
    }
}
