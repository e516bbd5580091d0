#pragma once

#include <QApplication>

namespace zop {

// The program's application object. Every event is delivered inside
// notify(); a failure that escapes an action is shown there with its own
// text in the error window, and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zop
