#include "dm.h"

#include "common/errors.h"
#include "common/newfile.h"
#include "common/texts.h"
#include "common/uiservices.h"
#include "connectionproblem.h"
#include "connectiontest.h"
#include "displaytexts.h"
#include "history/author.h"
#include "printermodels.h"
#include "provisioning.h"
#include "schemaupgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <optional>

namespace zop {

namespace {

Tdm* theDm = nullptr;

const QString connectionAlert = QStringLiteral("Não é possível conectar o BD !!");

} // namespace

Tdm& dm()
{
    if (!theDm)
        throw Error(QStringLiteral("O módulo de dados não foi criado."));
    return *theDm;
}

Tdm::Tdm(const QString& workingFolder, QObject* parent)
    : QObject(parent),
      dbdados(QStringLiteral("dbdados")),
      dbdadosbd(QStringLiteral("dbdadosbd")),
      tblpath(dbdados, db::tableDef(u"path")),
      tblgaveta(dbdados, db::tableDef(u"iescpos")),
      qrul(dbdados),
      tblconfignf(dbdadosbd, db::tableDef(u"confignf")),
      tblsistema(dbdadosbd, db::tableDef(u"sistema")),
      tblfunc(dbdadosbd, db::tableDef(u"funcion")),
      tbletiquetas(dbdadosbd, db::tableDef(u"etiquetas")),
      tbletiq1(dbdadosbd, db::tableDef(u"etiq1")),
      tbletiq2(dbdadosbd, db::tableDef(u"etiq2")),
      qrformas(dbdadosbd),
      qru(dbdadosbd),
      workingFolder_(workingFolder),
      settings_(workingFolder)
{
    theDm = this;
    history::setTerminal(&dbdados, workingFolder);
    qrformas.setSql(QStringLiteral("select * from formas"));
    addDerivedFields();

    // The local session keeps its temporary files in "temp"; without it
    // SQLite uses the system's own, so the start-up goes on.
    const QString temp = QDir(workingFolder).filePath(QStringLiteral("temp"));
    if (QDir().mkpath(temp))
        qputenv("SQLITE_TMPDIR", QFile::encodeName(temp));
    else
        tempProblem_ = QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(temp));

    try {
        openLocal();
    } catch (const Error&) {
        // Kept in creationError() for the start-up to tell.
    }
}

QStringList Tdm::startupProblems() const
{
    QStringList out;
    for (const QString& p : {settings_.problem(), tempProblem_, creationError_})
        if (!p.isEmpty())
            out << p;
    return out;
}

void Tdm::openLocal()
{
    localBusy_ = false;
    const QString file = QDir(workingFolder_).filePath(localDatabaseFile());
    try {
        // Its mode is set here, once: an administrator's later choice stays.
        createFileOnce(file, ownerOnly);
        dbdados.openSqlite(file);
        prepareLocal();
        creationError_.clear();
    } catch (const db::LockedError& e) {
        dbdados.close();
        localBusy_ = true;
        creationError_ = QStringLiteral("O banco de dados local %1 está em uso por outro programa (%2)")
                             .arg(QDir::toNativeSeparators(file), e.text());
        throw Error(creationError_);
    } catch (const Error& e) {
        dbdados.close();
        creationError_ = e.text();
        if (!creationError_.contains(file))
            creationError_ = QStringLiteral("Não foi possível abrir %1: %2").arg(QDir::toNativeSeparators(file), creationError_);
        throw Error(creationError_);
    }
}

void Tdm::prepareLocal()
{
    // A terminal in use reads its tables and record and writes nothing (the
    // file may be read-only); otherwise the tables and the one `path`
    // record are made under the write lock, so that two programs started
    // together in a new folder make them once.
    auto pathIsEmpty = [this] {
        QSqlQuery q = dbdados.run(QStringLiteral("select count(*) from path"));
        return q.next() && q.value(0).toInt() == 0;
    };
    if (db::schemaIsCurrent(dbdados, db::Scope::Local) && !pathIsEmpty())
        return;
    dbdados.run(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // The terminal's own database: this program keeps its tables.
        db::upgradeSchema(dbdados, db::Scope::Local);
        if (pathIsEmpty())
            dbdados.run(QStringLiteral("insert into path default values"));
        dbdados.run(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            dbdados.run(QStringLiteral("ROLLBACK"));
        } catch (const Error&) {
            // The failure that brought us here is the one to tell.
        }
        throw;
    }
}

Tdm::~Tdm()
{
    dbdadosbd.close();
    dbdados.close();
    if (theDm == this) {
        theDm = nullptr;
        history::setTerminal(nullptr, QString());
    }
}

void Tdm::addDerivedFields()
{
    tblpath.addLookup(QStringLiteral("desc_impressora_ta"), tblgaveta, QStringLiteral("TA_Impressora_modelo"),
                      QStringLiteral("codigo"), QStringLiteral("descricao"));
    tblpath.addLookup(QStringLiteral("desc_impressora_os"), tblgaveta, QStringLiteral("OS_Impressora_modelo"),
                      QStringLiteral("codigo"), QStringLiteral("descricao"));

    for (const char* f : {"ICMS_INTER", "pGLP", "pGNn", "pGNi"})
        tblconfignf.setDisplayText(QLatin1String(f), db::moneyText);

    tbletiq1.setMasterLink(tbletiquetas, QStringLiteral("codigo"), QStringLiteral("numero"));
    tbletiq1.addCalculated(QStringLiteral("desc_operacao"),
                           [](const db::RecordSet& r) { return db::descOperacao(r.fieldValue(QStringLiteral("operacao"))); });
    tbletiq1.addCalculated(QStringLiteral("desc_fonte"),
                           [](const db::RecordSet& r) { return db::descFonte(r.fieldValue(QStringLiteral("dado_fonte"))); });
    tbletiq1.addLookup(QStringLiteral("dado_nome_campo"), tbletiq2, QStringLiteral("dado_campo"),
                       QStringLiteral("codigo"), QStringLiteral("dado"));
    tbletiq1.addLookup(QStringLiteral("dado_DataType"), tbletiq2, QStringLiteral("dado_campo"),
                       QStringLiteral("codigo"), QStringLiteral("DataType"));
}

bool Tdm::conectabd()
{
    lastConnectionError_.clear();
    lastConnectionReason_.clear();
    try {
        // A local database that another program held at start is tried again.
        if (!dbdados.isOpen())
            openLocal();
        readPath();
        remote_ = !everdadeiro(tblpath.fieldText(QStringLiteral("local")));
        // Connecting only connects: the shop's database belongs to the
        // whole suite and is never changed here.
        if (remote_)
            connectServer();
        else
            connectSystemDatabase();
        return true;
    } catch (const std::exception& e) {
        lastConnectionError_ = errorText(e);
        dbdadosbd.close();
        // The reason on a line of its own; the engine's words stay in lastConnectionError().
        auto* connection = dynamic_cast<const db::ConnectionError*>(&e);
        lastConnectionReason_ = connection ? connection->sentence() : lastConnectionError_.section(QLatin1Char('\n'), 0, 0);
        ui().beep();
        ui().alerta(connectionAlert + QLatin1Char('\n') + lastConnectionReason_, 0);
        return false;
    }
}

void Tdm::readPath()
{
    // Changed since it was read: by this program (total_changes) or by
    // another one (data_version), or the tables themselves.
    QSqlQuery q = dbdados.run(QStringLiteral("select total_changes(), (select data_version from pragma_data_version)"));
    q.next();
    const QString stamp = QStringLiteral("%1/%2/%3")
                              .arg(q.value(0).toString(), q.value(1).toString())
                              .arg(dbdados.catalogueGeneration());
    if (tblpath.isOpen() && tblpath.state() == db::TableDataset::State::Browse && stamp == pathStamp_)
        return;
    tblpath.close();
    tblpath.open();
    pathStamp_ = stamp;
}

template<class Location> bool Tdm::keepConnection(const Location& location)
{
    if (!dbdadosbd.stillOpenOn(location)) {
        dbdadosbd.close();
        return false;
    }
    dbdadosbd.closeDatasets();
    dbdadosbd.doubtCatalogue();
    return true;
}

void Tdm::connectSystemDatabase()
{
    using db::ConnectionError;
    using db::ConnectionProblem;
    const QString folder = tblpath.fieldText(QStringLiteral("dados"));
    if (folder.trimmed().isEmpty())
        throw ConnectionError(ConnectionProblem::FolderNotGiven, QStringLiteral("A pasta do banco de dados não foi informada."));
    const QDir dir(folder);
    if (!dir.exists())
        throw ConnectionError(ConnectionProblem::FolderMissing,
                              QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(folder)));
    const QString file = dir.filePath(systemDatabaseFile());
    if (keepConnection(file))
        return;
    // A folder without a database is never turned into one unasked: a
    // mistyped folder would otherwise open empty.
    if (!QFileInfo::exists(file))
        createShopDatabase(folder, file);
    try {
        dbdadosbd.openSqlite(file);
    } catch (const db::LockedError&) {
        throw;
    } catch (const Error& e) {
        throw ConnectionError(ConnectionProblem::NoSystemDatabase,
                              QStringLiteral("O arquivo %1 não é um banco de dados do sistema.").arg(QDir::toNativeSeparators(file)),
                              e.text());
    }
    if (!db::isShopDatabase(dbdadosbd)) {
        dbdadosbd.close();
        throw ConnectionError(ConnectionProblem::NotAShopDatabase,
                              QStringLiteral("O banco de dados %1 não é o banco de dados de uma loja.").arg(QDir::toNativeSeparators(file)));
    }
}

void Tdm::createShopDatabase(const QString& folder, const QString& file)
{
    if (!ui().alerta(QStringLiteral("Não existe banco de dados do sistema na pasta %1. Criar um banco de dados novo nesta pasta ?!")
                         .arg(QDir::toNativeSeparators(folder)),
                     1))
        throw db::ConnectionError(db::ConnectionProblem::NoSystemDatabase,
                                  QStringLiteral("Não existe banco de dados do sistema na pasta %1.").arg(QDir::toNativeSeparators(folder)));
    const auto first = ui().firstOperator();
    if (!first)
        throw Error(QStringLiteral("O banco de dados novo não foi criado."));
    try {
        // The operators' passwords are in it: the owner and the group of the
        // shop's terminals only.
        createFileOnce(file, ownerAndGroup);
        dbdadosbd.openSqlite(file);
        db::provisionNewShop(dbdadosbd);
        db::createFirstOperator(dbdadosbd, first->code, first->name, first->password);
        // The term texts of the sales programs live here.
        const QString documents = QDir(folder).filePath(QStringLiteral("documentos"));
        if (!QDir().mkpath(documents))
            throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(documents));
        dbdadosbd.close();
    } catch (...) {
        // Nothing half made is left for the next try to take for a database.
        dbdadosbd.close();
        QFile::remove(file);
        throw;
    }
    // The terminal that made the shop can pick its printer's model at once.
    db::addCommonPrinterModels(dbdados);
}

void Tdm::connectServer()
{
    db::ServerLocation where;
    where.port = db::serverPort(tblpath.fieldText(QStringLiteral("portabanco")));
    where.host = tblpath.fieldText(QStringLiteral("ipserver")).trimmed();
    if (where.host.isEmpty())
        where.host = tblpath.fieldText(QStringLiteral("hostserver")).trimmed();
    if (where.host.isEmpty())
        throw db::ConnectionError(db::ConnectionProblem::ServerNotGiven, QStringLiteral("O servidor do banco de dados não foi informado."));
    where.user = tblpath.fieldText(QStringLiteral("user"));
    where.password = tblpath.fieldText(QStringLiteral("pw"));
    where.database = tblpath.fieldText(QStringLiteral("banco"));
    if (keepConnection(where))
        return;

    // A refused login is offered again through the login dialog; what is
    // typed there serves this connection only and is never written to `path`.
    constexpr int loginTries = 3;
    bool creationOffered = false;
    for (int attempt = 0;; ++attempt) {
        std::optional<db::ConnectionError> refusal;
        try {
            dbdadosbd.openPostgres(where);
            if (!db::isShopDatabase(dbdadosbd)) {
                dbdadosbd.close();
                const auto problem = db::ConnectionProblem::NotAShopDatabase;
                throw db::ConnectionError(problem, db::serverProblemSentence(problem, where.host, where.port, where.user, where.database));
            }
            return;
        } catch (const db::ConnectionError& e) {
            // A server that answers but lacks the named database: a new shop, as in a data folder.
            if (e.problem() == db::ConnectionProblem::DatabaseMissing && !creationOffered) {
                creationOffered = true;
                createServerShop(where, e);
                continue;
            }
            if (!dbdadosbd.loginRefused() || attempt >= loginTries)
                throw;
            refusal = e;
        }
        // Cancelled: the refused login is the reason.
        const auto typed = ui().databaseLogin({where.database, where.user, QString()});
        if (!typed)
            throw *refusal;
        where.database = typed->database;
        where.user = typed->user;
        where.password = typed->password;
    }
}

void Tdm::createServerShop(const db::ServerLocation& where, const db::ConnectionError& missing)
{
    if (!ui().alerta(QStringLiteral("O banco de dados \"%1\" não existe no servidor %2. Criar um banco de dados novo neste servidor ?!")
                         .arg(where.database, where.host),
                     1))
        throw missing;
    // Asked of the server before the operator types anything.
    const bool made = db::createServerDatabase(where);
    try {
        const auto first = ui().firstOperator();
        if (!first)
            throw Error(QStringLiteral("O banco de dados novo não foi criado."));
        dbdadosbd.openPostgres(where);
        db::provisionNewShop(dbdadosbd);
        db::createFirstOperator(dbdadosbd, first->code, first->name, first->password);
        dbdadosbd.close();
    } catch (...) {
        // Nothing half made is left for the next try to take for a shop.
        dbdadosbd.close();
        if (made) {
            try {
                db::dropServerDatabase(where);
            } catch (const Error&) {
                // The failure that brought us here is the one to tell.
            }
        }
        throw;
    }
    db::addCommonPrinterModels(dbdados);
}

} // namespace zop
