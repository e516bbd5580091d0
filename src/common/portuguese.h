#pragma once

class QCoreApplication;

namespace zop {

// Qt's own texts in Brazilian Portuguese (standard buttons, the text boxes'
// context menu, the file dialog, the command line's help), from Qt's
// translations as the system installs them. False when they are not there:
// the program goes on with Qt's English texts.
bool installQtPortuguese(QCoreApplication& application);

} // namespace zop
