#include "windows1252.h"

#include "errors.h"

#include <array>

namespace zop {

namespace {

// 0x80 to 0x9F; the five unassigned bytes map to the C1 control of the same
// value, as Windows itself reads them.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(high.size()); ++i)
        if (high[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

QStringList outsideWindows1252(const QString& text)
{
    QStringList found;
    for (char32_t c : text.toUcs4()) {
        if (c <= 0xFFFF && byteFor(char16_t(c)) >= 0)
            continue;
        const QString shown = QString::fromUcs4(&c, 1);
        if (!found.contains(shown))
            found << shown;
    }
    return found;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        if (b < 0) {
            const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size()
                ? QChar::surrogateToUcs4(text[i], text[i + 1])
                : text[i].unicode();
            const QString shown = QString::fromUcs4(&code, 1);
            throw Error(QStringLiteral("O caractere \"%1\" (U+%2, posição %3) não pode ser gravado no "
                                       "arquivo de texto (página de código Windows-1252).")
                            .arg(shown)
                            .arg(uint(code), 4, 16, QLatin1Char('0'))
                            .arg(i + 1));
        }
        bytes.append(char(b));
    }
    return bytes;
}

} // namespace zop
