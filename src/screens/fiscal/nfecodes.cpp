#include "nfecodes.h"

namespace zop::screens::fiscal {

namespace {

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool letterDigitOrHyphen(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-';
}

} // namespace

QString cscProblem(const QString& csc)
{
    for (QChar c : csc)
        if (!letterDigitOrHyphen(c))
            return QStringLiteral("O CSC tem apenas letras, números e hífens.");
    if (csc.size() > 36)
        return QStringLiteral("O CSC tem no máximo 36 caracteres (este tem %1).").arg(csc.size());
    return {};
}

QString cscIdProblem(const QString& id, const QString& csc)
{
    if (id.isEmpty())
        return csc.isEmpty() ? QString() : QStringLiteral("Informe o ID do CSC (de 1 a 6 dígitos).");
    if (!allDigits(id) || id.size() > 6)
        return QStringLiteral("O ID do CSC tem de 1 a 6 dígitos.");
    return {};
}

QString ncmProblem(const QString& ncm)
{
    if (ncm.isEmpty() || (ncm.size() == 8 && allDigits(ncm)))
        return {};
    return QStringLiteral("O NCM tem 8 dígitos.");
}

} // namespace zop::screens::fiscal
