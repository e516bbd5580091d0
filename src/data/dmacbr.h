#pragma once

#include <QObject>
#include <memory>

class QFileDialog;

namespace zop {

// The second data module, created right after dm and living until the
// program ends. It holds the file-open dialog that the file and image
// pickers share, made when a picker first needs it.
class Tdmacbr : public QObject {
    Q_OBJECT
public:
    explicit Tdmacbr(QObject* parent = nullptr);
    ~Tdmacbr() override;

    QFileDialog& Selecionar_arquivo_abrir();

private:
    std::unique_ptr<QFileDialog> selecionarArquivoAbrir_;
};

// The running program's second data module (set while one exists).
Tdmacbr& dmacbr();

} // namespace zop
