/*
 * Copies a terminal's settings to or from a file on the command line. copyCommand builds the
 * application object, parses the arguments, registers a ConsoleUi, opens the data modules on the
 * working folder and hands over to exportar or importar, which print what was done. Failures
 * travel as exceptions to its catch clauses, which turn them into a message and the exit code.
 */
#include "copycommand.h"

#include "consoleui.h"

#include "common/errors.h"
#include "common/portuguese.h"
#include "data/dm.h"
#include "data/dmacbr.h"
#include "screens/transfer/terminaltransfer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstring>

namespace zop::tools {

namespace {

constexpr int refused = 1;

using namespace screens::transfer;

int exportar(const QString& file, const QString& passphrase, bool termTexts, QTextStream& out)
{
    const QStringList notes = exportTerminal(file, passphrase, termTexts);
    out << "Configuração deste terminal exportada para " << QDir::toNativeSeparators(file)
        << (passphrase.isEmpty() ? ", sem os segredos." : ", com os segredos cifrados.") << Qt::endl;
    // The notes do not change the exit code: an export that left something out still returns 0.
    for (const QString& n : notes)
        out << "Não exportado: " << n << Qt::endl;
    return 0;
}

int importar(const QString& file, const QString& passphrase, bool termTexts, bool everything, QTextStream& out)
{
    TerminalImport import(file, passphrase, termTexts);
    for (const QString& u : import.unknownFields())
        out << "Ignorado (esta versão não conhece): " << u << Qt::endl;
    for (const QString& n : import.notes())
        out << "Não lido neste terminal, fica como está: " << n << Qt::endl;
    // The filter decides change by change: with --tudo each one passes, otherwise a field that
    // identifies the terminal is held back.
    const std::vector<Change> written =
        import.apply([everything](const Change& c) { return everything || !c.field.identity; });
    for (const Change& c : written)
        out << "Alterado: " << c.field.screen << " / " << c.field.caption << " (" << valueKey(c.field) << "): \""
            << c.currentText << "\" -> \"" << c.importedText << "\"" << Qt::endl;
    // The same test as the filter, negated, so the operator sees what was held back and which
    // option would bring it in.
    for (const Change& c : import.changes())
        if (c.field.identity && !everything)
            out << "Mantido (identifica este terminal; use --tudo): " << c.field.screen << " / " << c.field.caption
                << " (" << valueKey(c.field) << ")" << Qt::endl;
    out << (written.empty() ? QStringLiteral("Nada alterado.")
                            : QStringLiteral("%1 campos alterados.").arg(written.size()))
        << Qt::endl;
    return 0;
}

} // namespace

bool isCopyCommand(int argc, char** argv)
{
    // argc is tested first, so argv[1] is not read when there is no argument. Needs only the raw
    // arguments, not an application object.
    return argc > 1 && (std::strcmp(argv[1], "exportar") == 0 || std::strcmp(argv[1], "importar") == 0);
}

int copyCommand(int argc, char** argv)
{
    // The field list comes from the screens, which are built but never
    // shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while QApplication is constructed, so the default above has to
    // be set first.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("configsistema-admin"));
    installQtPortuguese(app);
    // Taken before the sub-command is folded into the program name below; afterwards index 1 would
    // be the file or an option.
    const bool exporting = app.arguments().value(1) == QLatin1String("exportar");

    QCommandLineParser p;
    p.setApplicationDescription(
        exporting ? QStringLiteral("Exporta a configuração deste terminal (pasta de trabalho atual) para ARQUIVO.\n"
                                   "Sem --senha, os segredos ficam fora do arquivo.")
                  : QStringLiteral("Importa para este terminal (pasta de trabalho atual) a configuração de ARQUIVO,\n"
                                   "menos o que identifica o terminal (número e nomes, portas seriais, impressoras,\n"
                                   "pastas), a não ser com --tudo. Mostra o que mudou."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo da exportação"));
    p.addOption({QStringLiteral("senha"),
                 QStringLiteral("Lê da entrada padrão a senha que cifra (ou decifra) os segredos.")});
    // Known to the import only: an export given --tudo stops in process() as an unknown option.
    if (!exporting)
        p.addOption({QStringLiteral("tudo"), QStringLiteral("Importa também o que identifica este terminal.")});
    QStringList arguments = app.arguments();
    // The parser skips the first element as the program name, so "configsistema-admin",
    // "exportar", "a.ini" becomes "configsistema-admin exportar", "a.ini", and the file is the
    // only positional argument left. takeAt(1) needs the sub-command to be there, as isCopyCommand
    // checks.
    arguments[0] += QLatin1Char(' ') + arguments.takeAt(1);
    p.process(arguments);
    QTextStream err(stderr);
    if (p.positionalArguments().size() != 1) {
        err << p.helpText();
        return badArguments;
    }
    const QString file = QDir::current().absoluteFilePath(p.positionalArguments().first());

    QTextStream out(stdout);
    try {
        // Declared before the data modules: it is registered when they are built and, being
        // destroyed last, still registered while they are torn down.
        ConsoleUi console;
        const QString folder = QDir::currentPath();
        const QString passphrase =
            p.isSet(QStringLiteral("senha")) ? readSecret(QStringLiteral("Senha do arquivo: ")) : QString();
        // An empty passphrase means "without secrets" to exportar, so one asked for with --senha
        // must not be empty. readSecret trims, so a line of blanks or an ended input is refused
        // here too.
        if (p.isSet(QStringLiteral("senha")) && passphrase.isEmpty())
            throw Error(QStringLiteral("A senha do arquivo está vazia."));
        Tdm data(folder);
        if (!data.creationError().isEmpty())
            throw Error(data.creationError());
        Tdmacbr transmission(folder);
        // The term texts follow the route of the shop's database.
        const bool termTexts = data.conectabd();
        // A missing connection does not stop the copy; only the term texts are dropped.
        if (!termTexts)
            out << "Sem conexão com o banco de dados (" << data.lastConnectionReason()
                << "): os termos ficam de fora." << Qt::endl;
        return exporting ? exportar(file, passphrase, termTexts, out)
                         : importar(file, passphrase, termTexts, p.isSet(QStringLiteral("tudo")), out);
    } catch (const Cancelled&) {
        err << "Nada foi gravado." << Qt::endl;
        return refused;
    } catch (const std::exception& e) {
        err << errorText(e) << Qt::endl;
        return refused;
    }
}

} // namespace zop::tools
