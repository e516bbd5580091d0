#pragma once

#include <QString>
#include <stdexcept>

namespace zop {

// An unexpected failure inside an action (a refused statement, a text that is
// not a number, a file that cannot be written). It is not caught by screens:
// the program's top-level handler shows its text and the screen stays open.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The text of any exception, for the top-level handler.
inline QString errorText(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Error*>(&e))
        return own->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace zop
