/*
 * Checks codes typed into settings boxes and answers with a Portuguese sentence naming the first
 * fault found, or an empty string when there is none. Each pattern must cover the whole text.
 */
#include "nfecodes.h"

#include <QRegularExpression>

namespace zop::screens::fiscal {

namespace {

// The whole text, to its very end (a "$" would let a final line break by).
bool matches(const char* pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

} // namespace

QString cscProblem(const QString& csc)
{
    // The characters are checked before the length. An empty CSC passes both checks.
    if (!matches("[A-Za-z0-9-]*", csc))
        return QStringLiteral("O CSC tem apenas letras, números e hífens.");
    if (csc.size() > 36)
        return QStringLiteral("O CSC tem no máximo 36 caracteres (este tem %1).").arg(csc.size());
    return {};
}

QString cscIdProblem(const QString& id, const QString& csc)
{
    // An empty identifier is a fault only beside a filled CSC.
    if (id.isEmpty())
        return csc.isEmpty() ? QString() : QStringLiteral("Informe o ID do CSC (de 1 a 6 dígitos).");
    if (!matches("[0-9]{1,6}", id))
        return QStringLiteral("O ID do CSC tem de 1 a 6 dígitos.");
    return {};
}

QString ncmProblem(const QString& ncm)
{
    return matches("([0-9]{8})?", ncm) ? QString() : QStringLiteral("O NCM tem 8 dígitos.");
}

} // namespace zop::screens::fiscal
