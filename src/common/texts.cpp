#include "texts.h"

QString pegatag(const QString& tag, const QString& text)
{
    const QString opening = u'<' + tag + u'>';
    const qsizetype open = text.indexOf(opening);
    if (open < 0)
        return {};
    const qsizetype start = open + opening.size();
    const qsizetype close = text.indexOf(QStringLiteral("</") + tag + u'>');
    if (close <= start)
        return {};
    return text.mid(start, close - start);
}

bool everdadeiro(const QString& text)
{
    return text.toUpper() == QStringLiteral("TRUE");
}

QString alinhadireita(const QString& text, int width)
{
    if (width <= 0)
        return {};
    return (QString(width, u' ') + text).right(width);
}

QString zerosesquerda(qint64 number, int width)
{
    if (width <= 0)
        return {};
    return (QString(width, u'0') + QString::number(number)).right(width);
}
