#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace zop {

class UiServices;

// The certificate chooser behind the issuer screen's "Carregar certificado":
// lists the personal certificates of the NSS database in `folder` in
// Tfrmcertificados (shown through ui.execModal, with `current` selected when
// listed) and returns the chosen serial number, upper-case hexadecimal
// without separators; "" when backed out. When the store cannot be read it
// says why through ui.alerta and returns "".
QString runCertificatePicker(UiServices& ui, const QString& folder, const QString& current,
                             QWidget* parent = nullptr);
// The same, but nullopt when the store could not be read (after the alert),
// so that a caller can keep what it showed instead of an empty serial.
std::optional<QString> pickCertificate(UiServices& ui, const QString& folder, const QString& current,
                                       QWidget* parent = nullptr);

} // namespace zop
