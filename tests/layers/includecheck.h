#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the source tree's quoted includes say about its layers, read the way
// the compiler reads them: each include names the file beside the including
// one first, else the one under the source folder (the include path).
namespace zop::includecheck {

struct Include {
    QString from;   // including file, relative to the source folder
    QString to;     // the file it names, relative to the source folder
    QString line;   // as written
};

// Every quoted include of the .h and .cpp files under `root` that names a
// file of the tree; generated headers (ui_*.h, version.h) name none.
QList<Include> quotedIncludes(const QString& root);

// One line per include that points to a layer it may not use:
// common < data < screens < app, tools; modules use common and themselves;
// the screen framework knows no screen area and not the registry.
QStringList layerViolations(const QList<Include>& includes);

// One line per cycle between units (a header and its source with the same
// base name): the units that lead back to each other, sorted.
QStringList includeCycles(const QList<Include>& includes);

} // namespace zop::includecheck
