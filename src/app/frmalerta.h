#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tfrmalerta;
}
class QLabel;
class QPushButton;
class QScrollArea;

namespace zop {

// The modal alert: one message, acknowledged (kind 0) or answered yes/no
// (kind 1 answers yes by default, kind 2 no). No close box.
class Tfrmalerta : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmalerta(QWidget* parent = nullptr);
    ~Tfrmalerta() override;

    bool confirma = false; // true only after btok
    int qual = 0;          // kind, set before the form is shown

    QLabel* lbalerta() const;
    QPushButton* btok() const;
    QPushButton* btcancela() const;
    // Holds lbalerta; it scrolls only a text taller than the tallest alert.
    QScrollArea* rolagem() const { return scroll_; }

    // The tallest the message may grow before it scrolls.
    static constexpr int maxMessageHeight = 360;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyKind();
    void answer(bool yes);
    // Sizes the window to the message: the designed look when it fits on
    // one line, else wrapped and taller.
    void fitMessage();

    std::unique_ptr<Ui::Tfrmalerta> ui_;
    QScrollArea* scroll_;
    QString message_; // as given; shown_ is it with its break points
    QString shown_;
    QSize designSize_;
    QRect designMessage_;
    int buttonsTop_ = 0;
};

// Shows the alert modally and returns confirma.
bool showAlert(const QString& message, int kind, QWidget* parent);

} // namespace zop
