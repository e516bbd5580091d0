/*
 * Keeps a file-local pointer to the last Tdmacbr constructed, which dmacbr() hands out, and builds
 * the shared file-open dialog the first time it is asked for.
 */
#include "dmacbr.h"

#include "common/errors.h"

#include <QFileDialog>

namespace zop {

namespace {
Tdmacbr* theDmacbr = nullptr;
}

Tdmacbr& dmacbr()
{
    if (!theDmacbr)
        throw Error(QStringLiteral("O módulo dmacbr não foi criado."));
    return *theDmacbr;
}

Tdmacbr::Tdmacbr(const QString& workingFolder, QObject* parent) : QObject(parent), tblconf_nf_(workingFolder)
{
    theDmacbr = this;
}

QFileDialog& Tdmacbr::Selecionar_arquivo_abrir()
{
    // Building the dialog reads the icon theme and the folder: not at start-up.
    if (!selecionarArquivoAbrir_) {
        selecionarArquivoAbrir_ = std::make_unique<QFileDialog>();
        selecionarArquivoAbrir_->setObjectName(QStringLiteral("Selecionar_arquivo_abrir"));
        selecionarArquivoAbrir_->setFileMode(QFileDialog::ExistingFile);
        selecionarArquivoAbrir_->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return *selecionarArquivoAbrir_;
}

Tdmacbr::~Tdmacbr()
{
    // Only the registered module clears the pointer, so destroying an older instance does not cut
    // off a newer one.
    if (theDmacbr == this)
        theDmacbr = nullptr;
}

} // namespace zop
