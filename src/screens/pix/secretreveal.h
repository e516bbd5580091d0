#pragma once

class QLineEdit;

namespace zop::screens::pix {

// An eye at the end of a masked box that shows its text while held down
// and masks it again when let go.
void addRevealButton(QLineEdit& edit);

} // namespace zop::screens::pix
