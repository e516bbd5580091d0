#pragma once

#include <QDialog>

class QLabel;

namespace zop {

// The one window of the top-level error handler: the failure's own text
// and an OK button.
class ErrorWindow : public QDialog {
    Q_OBJECT
public:
    explicit ErrorWindow(const QString& text, QWidget* parent = nullptr);

    QLabel* message() const { return message_; }

private:
    QLabel* message_;
};

} // namespace zop
