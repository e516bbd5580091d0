#pragma once

#include "common/uiservices.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class Tfrmaviso;
}
class QLabel;

namespace zop {

// The modeless notice a long task writes its progress into. It keeps its
// close box; closing it releases it, and the task's handle (AvisoNotice)
// then reports cancelled() so the task stops instead of writing into a
// window that no longer exists.
class Tfrmaviso : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaviso(QWidget* parent = nullptr);
    ~Tfrmaviso() override;

    QLabel* Aviso() const;
    QLabel* avisar() const;
    QLabel* avisar1() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::unique_ptr<Ui::Tfrmaviso> ui_;
};

// The task's side of a notice. Every setter repaints the window at once;
// after the operator closed the window the setters do nothing.
class AvisoNotice : public Notice {
public:
    explicit AvisoNotice(Tfrmaviso* form);
    ~AvisoNotice() override;

    void setAviso(const QString& text) override;
    void setAvisar(const QString& text) override;
    void setAvisar1(const QString& text) override;
    bool cancelled() const override;
    void close() override;

private:
    bool windowOpen() const;
    void write(QLabel* (Tfrmaviso::*label)() const, const QString& text);

    QPointer<Tfrmaviso> form_;
    bool closedByTask_ = false;
};

// Creates, fills and shows a notice over the main window.
std::unique_ptr<Notice> openAviso(const QString& aviso, const QString& avisar, const QString& avisar1,
                                  QWidget* parent);

} // namespace zop
