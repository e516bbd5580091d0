#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace zop {

// Replaces a file's whole content so that a failure never leaves it cut:
// the bytes go to a new file beside it, every write is checked, the data is
// flushed and synced to the disk, and only then does the new file take the
// old one's place (keeping its permissions; a link is followed to the file
// it names). On failure the old file stays as it was, no stray file is left,
// and the reason names the file. A missing folder or a read-only file is a
// failure. A file that may be written in a folder where no new file can be
// made is rewritten in place (its bytes written over, cut to length,
// flushed and synced); a new file in such a folder is a failure.
Outcome writeFileSafely(const QString& fileName, const QByteArray& bytes);

// "Não foi possível gravar o arquivo ...": the reason of a failed write, naming the file.
QString writeFailure(const QString& fileName, const QString& why);

} // namespace zop
