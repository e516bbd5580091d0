#pragma once

class QComboBox;
class QLabel;
class QLineEdit;

namespace zop::screens::pix {

// A line under a key-type list that says what is wrong with the PIX key
// typed in its box, for the type chosen; empty while the key looks right.
// It never stops a save. The line is named after the list + "Dica".
QLabel* attachKeyHint(QLineEdit& key, QComboBox& type);

} // namespace zop::screens::pix
