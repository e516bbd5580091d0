#include "textfiles.h"

#include "errors.h"
#include "regularfile.h"
#include "safewrite.h"
#include "windows1252.h"

#include <QDir>
#include <QFileInfo>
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

// Line breaks may be CR LF, LF or CR; each line comes back followed by CR LF.
QString linesWithCrLf(const QString& text)
{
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

} // namespace

zop::Outcome zop::writeTextFile(const QString& text, const QString& fileName)
{
    QByteArray bytes;
    try {
        bytes = toWindows1252(text);
    } catch (const Error& e) {
        return Outcome::failed(writeFailure(fileName, e.text()));
    }
    return writeFileSafely(fileName, bytes);
}

bool gravatexto(const QString& text, const QString& fileName)
{
    const zop::Outcome written = zop::writeTextFile(text, fileName);
    if (!written.ok)
        throw zop::Error(written.reason);
    return true;
}

zop::TextRead zop::readTextLines(const QString& fileName, qint64 maxBytes)
{
    const FileBytes file = readRegularFile(fileName, maxBytes >= 0 ? maxBytes : maxTextFileBytes);
    if (file.status == FileBytes::Status::Missing)
        return TextRead::done({});
    if (!file.read())
        return TextRead::failed(fileReadFailure(fileName, file.why));
    return TextRead::done(linesWithCrLf(decoded(file.bytes)));
}

QString letexto(const QString& fileName)
{
    const zop::TextRead read = zop::readTextLines(fileName);
    if (!read.ok)
        throw zop::Error(read.reason);
    return read.text;
}

qint64 tamanhoarquivo(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : -1;
}
