#include "numbers.h"

#include "decimaltext.h"
#include "errors.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr int fixedWidth = 14;
// The binary value is first written with this many decimals, so that its
// representation noise never decides a rounding.
constexpr int noiseFreeDecimals = 9;
// NBR 5891 takes a discarded part within 0.00001 of one half as one half.
constexpr int abntHalfToleranceDecimals = 5;

zop::DecimalText abnt(double x, int decimals)
{
    return zop::DecimalText::fromDouble(x, noiseFreeDecimals)
        .rounded(decimals, zop::DecimalText::Half::ToEven, abntHalfToleranceDecimals);
}

} // namespace

namespace zop {

double arredondaAbnt(double x, int decimals)
{
    const DecimalText d = abnt(x, decimals);
    QString text = d.whole + u'.' + d.fraction;
    if (d.negative)
        text.prepend(u'-');
    return QLocale::c().toDouble(text);
}

} // namespace zop

QString formatavalor(double x)
{
    return zop::padNumber(abnt(x, 2).brazilian(), fixedWidth);
}

QString formata5casas(double x)
{
    return zop::padNumber(abnt(x, 5).brazilian(), fixedWidth);
}

QString formatapeso(double x)
{
    // 15 significant digits drop the binary noise; then ordinary rounding.
    const auto d = zop::DecimalText::parse(QString::number(x, 'g', 15))
                       .rounded(3, zop::DecimalText::Half::AwayFromZero);
    return zop::padNumber(d.brazilian(), fixedWidth);
}

double valortexto(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    QString kept;
    for (QChar c : text)
        if (c == u',' || c == u'-' || (c >= u'0' && c <= u'9'))
            kept += c;
    static const QRegularExpression number(QStringLiteral("^-?(\\d+,?\\d*|,\\d+)$"));
    if (!number.match(kept).hasMatch())
        throw zop::Error(QStringLiteral("\"%1\" não é um valor numérico válido.").arg(text));
    QString c = kept.replace(u',', u'.');
    if (c.endsWith(u'.'))
        c.chop(1);
    if (c.startsWith(u'.') || c.startsWith(QStringLiteral("-.")))
        c.insert(c.indexOf(u'.'), u'0');
    bool ok = false;
    const double value = QLocale::c().toDouble(c, &ok);
    if (!ok)
        throw zop::Error(QStringLiteral("\"%1\" não é um valor numérico válido.").arg(text));
    return value;
}

QString ajustavalor(const QString& text)
{
    return formatavalor(valortexto(text));
}

QString valorsql(double x)
{
    QString sql;
    for (QChar c : formata5casas(x)) {
        if (c == u'-' || (c >= u'0' && c <= u'9'))
            sql += c;
        else if (c == u',')
            sql += u'.';
    }
    return sql;
}
