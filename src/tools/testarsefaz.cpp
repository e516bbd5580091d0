/*
 * Asks SEFAZ for its service status with this terminal's own settings and turns the answer into an
 * exit code. testarSefaz checks the options, opens the data modules with a ConsoleUi registered,
 * fills one settings object from the terminal, fiscal and shop tables, and passes it with a pacer
 * to sefaz::testStatusService. Wrong option values return before any data module is opened; an
 * exception and a service out of operation give the same exit code.
 */
#include "testarsefaz.h"

#include "consoleui.h"

#include "common/errors.h"
#include "common/sefaz/statustest.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "data/dmacbr.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace zop::tools {

namespace {

// Exit codes besides 0 (service in operation).
constexpr int notInOperation = 1;

} // namespace

int testarSefaz(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Consulta o status do serviço da SEFAZ com o certificado e a configuração de transmissão deste terminal\n"
        "(pasta de trabalho atual). Sai com 0 só quando a SEFAZ responde 107 (serviço em operação)."));
    p.addHelpOption();
    p.addOption({QStringLiteral("modelo"), QStringLiteral("55 (NF-e) ou 65 (NFC-e)."), QStringLiteral("modelo"),
                 QStringLiteral("55")});
    p.addOption({QStringLiteral("uf"), QStringLiteral("UF da loja (sem ela, a do cadastro da loja)."),
                 QStringLiteral("uf")});
    p.addOption({QStringLiteral("ambiente"),
                 QStringLiteral("1 produção ou 2 homologação (sem ele, o de \"Operação\")."), QStringLiteral("ambiente")});
    // The parser takes the first element as the program name, so one is put before the arguments.
    p.process(QStringList{QStringLiteral("configsistema-admin testar-sefaz")} + arguments);

    const QString model = p.value(QStringLiteral("modelo"));
    const QString environment = p.value(QStringLiteral("ambiente"));
    // The model defaults to 55 and so must be one of the two. An empty environment is allowed: it
    // means the choice is left to the stored settings below.
    if ((model != u"55" && model != u"65") || (!environment.isEmpty() && environment != u"1" && environment != u"2")) {
        err << "Use --modelo 55 ou 65 e --ambiente 1 ou 2." << Qt::endl;
        return badArguments;
    }

    try {
        ConsoleUi console;
        const QString folder = QDir::currentPath();
        Tdm data(folder);
        if (!data.creationError().isEmpty())
            throw Error(data.creationError());
        // Unlike the copy command, this one cannot go on without the database, so it stops before
        // any query to SEFAZ.
        if (!data.conectabd())
            throw Error(QStringLiteral("Não é possível conectar o BD: %1").arg(data.lastConnectionReason()));
        Tdmacbr transmission(folder);

        auto& path = data.tblpath;
        path.close();
        path.open();
        auto& fiscal = data.tblconfignf;
        fiscal.close();
        fiscal.open();
        auto& shop = data.tblsistema;
        shop.close();
        shop.open();

        sefaz::StatusTestSettings settings;
        settings.model = model == u"65" ? sefaz::Model::NFCe : sefaz::Model::NFe;
        // The option wins over the shop's record; with neither, the UF is an empty string.
        settings.uf = p.isSet(QStringLiteral("uf")) ? p.value(QStringLiteral("uf"))
                                                    : (shop.isEmpty() ? QString() : shop.fieldText(QStringLiteral("uf")));
        // Production has to be stated: --ambiente 1, or, without the option, a stored operacao of
        // 1. A missing fiscal row, or a value such as 2 or 0, gives homologation.
        const bool production = environment.isEmpty()
            ? !fiscal.isEmpty() && fiscal.fieldValue(QStringLiteral("operacao")).toInt() == 1
            : environment == u"1";
        settings.environment = production ? sefaz::Environment::Production : sefaz::Environment::Homologation;
        // Only 1 selects the certificate by file. The serial, the file and the password are filled
        // in whichever way is chosen.
        settings.certificate.byFile = path.fieldValue(QStringLiteral("tipo_certificado")).toInt() == 1;
        settings.certificate.databaseFolder = data.appSettings().certificateDatabaseFolder();
        settings.certificate.serial = fiscal.isEmpty() ? QString() : fiscal.fieldText(QStringLiteral("serie")).trimmed();
        settings.certificate.file = path.fieldText(QStringLiteral("Pasta_arquivo_PFX")).trimmed();
        // Not trimmed, unlike the serial and the file name, since a blank at either end can be
        // part of a password.
        settings.certificate.password = path.fieldText(QStringLiteral("Senha_Certificado_PFX"));
        const auto& record = transmission.tblconf_nf().record();
        settings.tlsPosition = record.fieldValue(QStringLiteral("NFCE_NFE_TLS_Protocolo")).toInt();
        settings.timeoutMs = record.fieldValue(QStringLiteral("TimeOut")).toInt();
        settings.extraRootsFolder = data.appSettings().sefazRootsFolder();
        // Looked up by UF, so it has to come after settings.uf is set.
        settings.overrideAddress = data.appSettings().sefazStatusOverride(settings.uf);

        // Each run is a new process: the pace is kept in a file beside the settings.
        sefaz::StatusTestPacer pacer(QDir(folder).filePath(QStringLiteral("temp/consultas-sefaz.ini")));
        const sefaz::StatusTestResult result =
            sefaz::testStatusService(settings, pacer, QDateTime::currentDateTimeUtc());
        out << result.sentence << Qt::endl;
        if (!result.detail.isEmpty())
            out << result.detail << Qt::endl;
        // The sentence is printed whatever the answer, so a calling script should go by the exit
        // code.
        return result.inOperation ? 0 : notInOperation;
    } catch (const std::exception& e) {
        err << errorText(e) << Qt::endl;
        return notInOperation;
    }
}

} // namespace zop::tools
