#include "camerasnapshot.h"

#include "common/network.h"
#include "common/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace zop::screens {

CameraSnapshot takeCameraSnapshot(const QString& address)
{
    const QString url = address.trimmed();
    if (url.isEmpty())
        return {{}, QStringLiteral("Informe o endereço da câmera.")};
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return {{}, QStringLiteral("O endereço da câmera deve começar com http:// ou https://.")};

    CameraSnapshot shot{imagemcamera(url), {}};
    if (shot.picture.isNull()) {
        // The download leaves its file only when a body came whole, so a
        // file here is a reply that is not a picture.
        const bool bodyCame = QFile::exists(QDir(workingFolder()).filePath(QStringLiteral("imagem.tmp")));
        shot.why = bodyCame ? QStringLiteral("A câmera respondeu, mas não com uma imagem JPEG.")
                            : QStringLiteral("A câmera não enviou a imagem: conexão recusada, sem resposta "
                                             "no tempo limite ou resposta de erro.");
    }
    return shot;
}

} // namespace zop::screens
