#include "certificatepicker.h"

#include "common/certificates/certificatestore.h"
#include "common/uiservices.h"
#include "frmcertificados.h"

namespace zop {

std::optional<QString> pickCertificate(UiServices& ui, const QString& folder, const QString& current, QWidget* parent)
{
    const CertificateList list = listPersonalCertificates(folder);
    if (!list.ok) {
        ui.beep();
        ui.alerta(list.error, 0);
        return std::nullopt;
    }
    Tfrmcertificados form(list.certificates, current, QDateTime::currentDateTimeUtc(), parent);
    if (ui.execModal(form) != QDialog::Accepted)
        return QString();
    return form.selectedSerial();
}

QString runCertificatePicker(UiServices& ui, const QString& folder, const QString& current, QWidget* parent)
{
    return pickCertificate(ui, folder, current, parent).value_or(QString());
}

} // namespace zop
