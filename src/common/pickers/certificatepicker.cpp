#include "certificatepicker.h"

#include "common/certificates/certificatestore.h"
#include "common/uiservices.h"
#include "frmcertificados.h"

namespace zop {

QString runCertificatePicker(UiServices& ui, const QString& folder, const QString& current, QWidget* parent)
{
    const CertificateList list = listPersonalCertificates(folder);
    if (!list.ok) {
        ui.beep();
        ui.alerta(list.error, 0);
        return {};
    }
    Tfrmcertificados form(list.certificates, current, QDateTime::currentDateTimeUtc(), parent);
    if (ui.execModal(form) != QDialog::Accepted)
        return {};
    return form.selectedSerial();
}

} // namespace zop
