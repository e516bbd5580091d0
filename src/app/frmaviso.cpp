/*
 * Shows a modeless progress window and lets a busy task write into it without returning to the
 * event loop: a write repaints one label and then handles waiting events, so a click on the close
 * box still gets through. The task's handle follows the window through a QPointer, and works out
 * cancelled() from whether the window is still visible and who closed it.
 */
#include "frmaviso.h"

#include "common/outsidetext.h"
#include "ui_frmaviso.h"

#include <QCoreApplication>

namespace zop {

Tfrmaviso::Tfrmaviso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::Tfrmaviso>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    setAttribute(Qt::WA_DeleteOnClose);
}

Tfrmaviso::~Tfrmaviso() = default;

QLabel* Tfrmaviso::Aviso() const { return ui_->Aviso; }
QLabel* Tfrmaviso::avisar() const { return ui_->avisar; }
QLabel* Tfrmaviso::avisar1() const { return ui_->avisar1; }

void Tfrmaviso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QCoreApplication::processEvents();
}

bool Tfrmaviso::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        repaint();
    return QDialog::event(event);
}

AvisoNotice::AvisoNotice(Tfrmaviso* form) : form_(form) {}

AvisoNotice::~AvisoNotice()
{
    close();
}

void AvisoNotice::write(QLabel* (Tfrmaviso::*label)() const, const QString& text)
{
    if (!windowOpen())
        return;
    QLabel* target = (form_->*label)();
    showOutsideText(*target, text);
    target->repaint();
    // A waiting click on the close box is handled here and can hide the window and schedule its
    // release, so target must not be used after this call.
    QCoreApplication::processEvents();
}

void AvisoNotice::setAviso(const QString& text) { write(&Tfrmaviso::Aviso, text); }
void AvisoNotice::setAvisar(const QString& text) { write(&Tfrmaviso::avisar, text); }
void AvisoNotice::setAvisar1(const QString& text) { write(&Tfrmaviso::avisar1, text); }

bool AvisoNotice::windowOpen() const
{
    // A window closed by the operator is hidden at once and released a little later.
    return form_ && form_->isVisible();
}

bool AvisoNotice::cancelled() const
{
    // Only the operator's close box cancels; the task's own close() does not.
    return !closedByTask_ && !windowOpen();
}

void AvisoNotice::close()
{
    if (!form_)
        return;
    // Set only while the window is still open: if the operator closed it first, the flag stays
    // false and cancelled() keeps answering true.
    if (windowOpen())
        closedByTask_ = true;
    form_->close(); // releases the window (WA_DeleteOnClose)
    form_ = nullptr;
}

std::unique_ptr<Notice> openAviso(const QString& aviso, const QString& avisar, const QString& avisar1,
                                  QWidget* parent)
{
    auto* form = new Tfrmaviso(parent);
    // The labels are filled directly because write() skips a window that is not visible yet.
    showOutsideText(*form->Aviso(), aviso);
    showOutsideText(*form->avisar(), avisar);
    showOutsideText(*form->avisar1(), avisar1);
    auto handle = std::make_unique<AvisoNotice>(form);
    form->show();
    return handle;
}

} // namespace zop
