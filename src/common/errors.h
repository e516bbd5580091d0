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

// An action the operator chose not to finish (he answered a question that
// way): it stops there, and there is nothing to show.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// The text of any exception, for the top-level handler.
inline QString errorText(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Error*>(&e))
        return own->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace zop
