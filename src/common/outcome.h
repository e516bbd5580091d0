#pragma once

#include <QString>

namespace zop {

// Whether an operation was done and, when it was not, why, in a sentence
// the operator can be shown.
struct Outcome {
    bool ok = false;
    QString reason;

    static Outcome done() { return {true, {}}; }
    static Outcome failed(const QString& reason) { return {false, reason}; }
};

// A read that tells failure apart from an empty text: `text` (possibly
// empty) when ok, `reason` when not.
struct TextRead {
    bool ok = false;
    QString text;
    QString reason;

    static TextRead done(const QString& text) { return {true, text, {}}; }
    static TextRead failed(const QString& reason) { return {false, {}, reason}; }
};

} // namespace zop
