#pragma once

#include <QPlainTextEdit>

namespace zop::screens {

// Term texts are printed on receipts: 64 KB is far more than any needs, and
// a box holding megabytes in one line takes minutes to lay out.
inline constexpr qsizetype maxTermTextLength = 64 * 1024;

// Whether a box's text, as its file holds it (lines ending in CR LF), is
// short enough to be edited here.
bool fitsTermBox(const QString& plainText);

// A term text box: a paste or drop that would make its text longer than
// maxTermTextLength is refused with a message instead of being laid out.
class TermTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TermTextEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace zop::screens
