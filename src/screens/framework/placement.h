#pragma once

class QWidget;

namespace zop::screens {

// Puts a window that has not been shown yet in the middle of the window that
// opened it (its parent's), or of the screen when it has no parent, at its
// designed size (its size hint, unless it was given one). Qt's own
// placement guesses a window manager's frame and lands off centre when there
// is none; this one needs no guess.
void centreOnOpener(QWidget& window);

} // namespace zop::screens
