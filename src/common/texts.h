#pragma once

#include <QString>

// The raw characters between the first "<tag>" and the first "</tag>" after it.
QString pegatag(const QString& tag, const QString& text);
// True only for "TRUE" in any case.
bool everdadeiro(const QString& text);
// n blanks + text, last n characters kept.
QString alinhadireita(const QString& text, int width);
// n zeros + digits, last n characters kept.
QString zerosesquerda(qint64 number, int width);

template <class T>
T seentao(bool flag, const T& whenTrue, const T& whenFalse)
{
    return flag ? whenTrue : whenFalse;
}
inline QString seentao(bool flag, const char* whenTrue, const char* whenFalse)
{
    return QString::fromUtf8(flag ? whenTrue : whenFalse);
}
