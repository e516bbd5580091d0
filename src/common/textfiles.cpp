#include "textfiles.h"

#include "errors.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString decoded(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    return zop::fromWindows1252(bytes);
}

zop::Error writeError(const QString& fileName, const QString& reason)
{
    return zop::Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                          .arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

bool gravatexto(const QString& text, const QString& fileName)
{
    const QByteArray bytes = zop::toWindows1252(text);
    // The new text goes to a temporary file that replaces the old one only
    // once it is complete, so a failure never leaves a cut file behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo info(fileName);
        throw writeError(fileName, info.dir().exists() ? file.errorString()
                                                       : QStringLiteral("a pasta não existe."));
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw writeError(fileName, reason);
    }
    if (!file.commit())
        throw writeError(fileName, file.errorString());
    return true;
}

QString letexto(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw zop::Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                             .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QString text = decoded(file.readAll());
    // Line breaks may be CR LF, LF or CR; each line comes back followed by CR LF.
    QString result;
    result.reserve(text.size() + 2);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        result += QStringView(text).mid(start, end - start);
        result += QStringLiteral("\r\n");
        if (end < n && text[end] == u'\r')
            ++end;
        if (end < n && text[end] == u'\n')
            ++end;
        start = end;
    }
    return result;
}

qint64 tamanhoarquivo(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : -1;
}
