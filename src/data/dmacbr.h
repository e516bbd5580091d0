#pragma once

#include "transmissionsettings.h"

#include <QObject>
#include <memory>

class QFileDialog;

namespace zop {

// The second data module, created right after dm and living until the
// program ends. It holds the file-open dialog that the file and image
// pickers share, made when a picker first needs it, and the transmission
// settings, read from the working folder when the module is created.
class Tdmacbr : public QObject {
    Q_OBJECT
public:
    explicit Tdmacbr(const QString& workingFolder, QObject* parent = nullptr);
    ~Tdmacbr() override;

    QFileDialog& Selecionar_arquivo_abrir();
    // The transmission settings record and its file "confnf.xml".
    TransmissionSettings& tblconf_nf() { return tblconf_nf_; }

private:
    std::unique_ptr<QFileDialog> selecionarArquivoAbrir_;
    TransmissionSettings tblconf_nf_;
};

// The running program's second data module (set while one exists).
Tdmacbr& dmacbr();

} // namespace zop
