#include "outsidetext.h"

#include <QLabel>

namespace zop {

namespace {

// Characters that change the order or the look of what follows them
// without being seen: marks, embeddings, overrides, isolates, joiners.
bool invisibleFormat(char32_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069)
        || c == 0xFEFF || c == 0x061C;
}

} // namespace

QString visibleControls(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const char32_t c : lines.toUcs4()) {
        if (c == U'\n')
            shown += QLatin1Char('\n');
        else if (c == U'\t')
            shown += QLatin1Char(' ');
        else if (c < 0x20)
            shown += QChar(char16_t(0x2400 + c));
        else if (c == 0x7F)
            shown += QChar(char16_t(0x2421));
        else if ((c >= 0x80 && c <= 0x9F) || invisibleFormat(c))
            shown += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

void showOutsideText(QLabel& label, const QString& text)
{
    label.setTextFormat(Qt::PlainText);
    label.setText(visibleControls(text));
}

} // namespace zop
