#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace zop::screens {

enum class CharFilter {
    None,
    Digits,       // only Backspace and "0" to "9" reach the text
    Decimal,      // digits, Backspace, "," and "-"
    DecimalComma, // a typed "." becomes ","; then only digits, Backspace and ","
};

// Key behaviours that a screen attaches to the controls it lists. Rules
// attached to one control at different times add up: the result does not
// depend on the order in which they were attached.
struct KeyRules {
    bool highlight = false; // clWindow with the focus, clInactiveBorder without
    bool navigate = false;  // Enter/Down: next control; Up: previous; Esc: the leave button
    QString swallow;        // typed characters that never reach the text
    CharFilter filter = CharFilter::None;
    bool upperCase = false; // letters typed or pasted become capitals
    // A key that runs an action without moving the focus (e.g. F3).
    std::vector<std::pair<int, std::function<void()>>> functionKeys;
    // Run when the control gets the focus, after its focus colour is set.
    std::vector<std::function<void()>> onEnter;
    // Run when the control loses the focus, after its idle colour is back.
    std::vector<std::function<void()>> onLeave;
};

// Typed characters that the screens swallow.
inline constexpr char enterEsc[] = "\r\x1b";
inline constexpr char enterEscDoubleQuote[] = "\r\x1b\"";
inline constexpr char enterEscQuote[] = "\r\x1b'";
inline constexpr char enterEscBothQuotes[] = "\r\x1b\"'";
inline constexpr char escBothQuotes[] = "\x1b\"'";

// The key behaviour a binding row states for its control; a literal, so
// that tables of rows can share it.
struct BoxKeys {
    bool highlight = false;        // focus colour
    bool navigate = false;         // Enter/Down, Up, Esc: the screen's leave button
    const char* swallow = nullptr; // typed characters that never reach the text
    CharFilter filter = CharFilter::None;

    bool any() const { return highlight || navigate || swallow || filter != CharFilter::None; }
    KeyRules rules() const;
};

void attachKeys(QWidget& control, const KeyRules& rules, QAbstractButton* leaveButton = nullptr);
void attachKeys(QWidget& form, const QStringList& controls, const KeyRules& rules,
                QAbstractButton* leaveButton = nullptr);

// The idle colour (clInactiveBorder) for a box that keeps it whatever its focus.
void showIdleColour(QWidget& control);

// Tab order from the documented list; controls not listed keep theirs after
// it. A radio group listed stands for its buttons.
void setFocusOrder(QWidget& form, const QStringList& controls);
// The next or previous control that takes the focus, as Tab would move.
void moveFocus(QWidget* from, bool forward);

} // namespace zop::screens
