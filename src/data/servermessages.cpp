#include "servermessages.h"

#include <QSqlError>

namespace zop::db {

QString sqlErrorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        return QStringLiteral("Erro do banco de dados");
    // SQLite gave up waiting for another terminal's write.
    if (text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive))
        return QStringLiteral("O banco de dados está em uso por outro terminal; tente novamente. (%1)").arg(text);
    return text;
}

namespace {

constexpr const char* connectionLost = "A conexão com o servidor caiu; nada foi gravado.";

struct Sentence {
    const char* state; // an SQLSTATE, or a class of two characters
    const char* text;
};

// PostgreSQL's codes (Appendix A of its manual): the exact ones first.
constexpr Sentence byCode[] = {
    {"57P01", "O servidor encerrou a conexão; nada foi gravado."},
    {"57P02", "O servidor parou de repente; nada foi gravado."},
    {"57P03", "O servidor ainda não aceita conexões; nada foi gravado."},
    {"57014", "O servidor cancelou o comando; nada foi gravado."},
    {"40001", "Outro terminal gravava os mesmos dados ao mesmo tempo; nada foi gravado. Tente novamente."},
    {"40P01", "Outro terminal gravava os mesmos dados ao mesmo tempo; nada foi gravado. Tente novamente."},
    {"55P03", "Os dados estão em uso por outro terminal; nada foi gravado. Tente novamente."},
    {"25P02", "Um comando anterior falhou nesta gravação; nada foi gravado."},
    {"42501", "O usuário do servidor não tem permissão para gravar esses dados; nada foi gravado."},
    {"42P01", "Falta uma tabela no banco de dados; nada foi gravado."},
    {"42703", "Falta uma coluna no banco de dados; nada foi gravado."},
    {"42601", "O servidor não entendeu o comando; nada foi gravado."},
    {"23505", "Já existe um registro com esse código; nada foi gravado."},
    {"23502", "Falta um valor obrigatório; nada foi gravado."},
    {"23503", "O registro depende de outro que não existe; nada foi gravado."},
    {"22001", "Um texto é maior do que o campo permite; nada foi gravado."},
    {"22003", "Um número passa do limite do campo; nada foi gravado."},
    {"22P02", "Um valor não tem o formato que o campo pede; nada foi gravado."},
    {"53100", "O disco do servidor está cheio; nada foi gravado."},
    {"53300", "O servidor não aceita mais conexões agora; nada foi gravado."},
    {"08", connectionLost},
    {"57", "O servidor encerrou a conexão; nada foi gravado."},
    {"53", "O servidor está sem recursos (disco, memória ou conexões); nada foi gravado."},
    {"40", "Outro terminal gravava ao mesmo tempo; nada foi gravado. Tente novamente."},
    {"23", "Os dados ferem uma regra do banco de dados; nada foi gravado."},
    {"22", "Um valor não cabe no campo do banco de dados; nada foi gravado."},
    {"42", "O servidor recusou o comando; nada foi gravado."},
    {"58", "O servidor falhou ao gravar no disco; nada foi gravado."},
    {"XX", "O servidor falhou ao gravar; nada foi gravado."},
};

// libpq's words for a connection that ended before any code could come.
constexpr const char* brokenConnection[] = {
    "server closed the connection unexpectedly",
    "no connection to the server",
    "terminating connection",
    "connection to server was lost",
    "could not receive data from server",
    "could not send data to server",
};

} // namespace

QString serverSentence(const QString& sqlState, const QString& text)
{
    const QString state = sqlState.trimmed();
    if (state.size() == 5) {
        for (const Sentence& s : byCode)
            if (state == QLatin1String(s.state))
                return QString::fromUtf8(s.text);
        for (const Sentence& s : byCode)
            if (qstrlen(s.state) == 2 && state.startsWith(QLatin1String(s.state)))
                return QString::fromUtf8(s.text);
    }
    for (const char* words : brokenConnection)
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return QString::fromUtf8(connectionLost);
    return {};
}

QString serverRefusalText(const QSqlError& error)
{
    const QString own = sqlErrorText(error);
    const QString sentence = serverSentence(error.nativeErrorCode(), own + QLatin1Char(' ') + error.driverText());
    return sentence.isEmpty() ? own : sentence + QLatin1Char('\n') + own;
}

} // namespace zop::db
