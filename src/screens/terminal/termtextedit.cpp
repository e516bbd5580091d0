/*
 * Keeps a paste or drop from pushing a term text past its limit, by working out the resulting text
 * before the base class inserts anything.
 */
#include "termtextedit.h"

#include "common/uiservices.h"
#include "screens/framework/binding.h"

#include <QMimeData>
#include <QTextCursor>

namespace zop::screens {

bool fitsTermBox(const QString& plainText)
{
    return linesText(plainText).size() <= maxTermTextLength;
}

TermTextEdit::TermTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void TermTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        QString after = toPlainText();
        // The inserted text replaces the selection, so pasting 10 characters over 10 selected ones
        // does not lengthen the text.
        after.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), source->text());
        if (!fitsTermBox(after)) {
            say(QStringLiteral("O texto colado em \"%1\" passaria de %2 caracteres e não foi aceito !")
                    .arg(boxName(*this))
                    .arg(maxTermTextLength));
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace zop::screens
