/*
 * Turns stored values into display text: a code is a zero-based position in one of three fixed
 * lists, looked up by one shared helper, while amounts go to formatavalor.
 */
#include "displaytexts.h"

#include "common/numbers.h"

#include <QStringList>

namespace zop::db {

namespace {

// Order is meaning here: code 1 gives "Código de barras", so inserting or reordering entries
// relabels stored records.
const QStringList operacoes{
    QStringLiteral("Linha de texto"),
    QStringLiteral("Código de barras"),
    QStringLiteral("Retângulo"),
    QStringLiteral("Linha"),
    QStringLiteral("QRCode"),
};

const QStringList fontes{
    QStringLiteral("Texto Literal"),
    QStringLiteral("Cadastro de produtos"),
    QStringLiteral("Cadastro de Clientes"),
    QStringLiteral("Dados da empresa"),
    QStringLiteral("Outros"),
};

const QStringList eventos{
    QStringLiteral("SOLVENCIA"),
    QStringLiteral("A REALIZAR"),
    QStringLiteral("TEF DIAL / Pay Go"),
    QStringLiteral("TEF DISC - Banrisul"),
    QStringLiteral("TEF HIPERCARD"),
    QStringLiteral("VALE"),
    QStringLiteral("SEM AÇÃO- Nenhum"),
    QStringLiteral("Convênio"),
};

QString pick(const QStringList& texts, const QVariant& code)
{
    // A typed null can convert to 0 successfully, which would show the first text.
    if (!code.isValid() || code.isNull())
        return {};
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && n >= 0 && n < texts.size() ? texts[n] : QString();
}

} // namespace

QString descOperacao(const QVariant& code) { return pick(operacoes, code); }
QString descFonte(const QVariant& code) { return pick(fontes, code); }
QString nomeEvento(const QVariant& code) { return pick(eventos, code); }

QString moneyText(const QVariant& value)
{
    return formatavalor(value.isValid() && !value.isNull() ? value.toDouble() : 0.0);
}

} // namespace zop::db
