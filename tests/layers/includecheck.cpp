/*
 * Collects the quoted includes of a source tree as pairs of files, then judges the pairs in two
 * ways: against the layers each folder may use, and for cycles between units. Only the collecting
 * step and its path lookup touch the disk, so the two checks work on whatever list they are given.
 * Both rely on paths being relative to the root and free of "..", because the layer is read from
 * the first folder and the unit from the path without its suffix. Files and results are sorted so
 * that reports come out in a stable order.
 */
#include "includecheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace zop::includecheck {

namespace {

// The file an include names, relative to root, or "" when it is none of the tree's.
QString resolved(const QDir& root, const QString& includer, const QString& named)
{
    // The includer's own folder comes first, so a file there hides one of the same name under the
    // root.
    const QString beside = QFileInfo(root.filePath(includer)).dir().filePath(named);
    for (const QString& candidate : {beside, root.filePath(named)}) {
        const QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        // The canonical path removes the dots: "../app/menu.h" named in common/bad.cpp becomes
        // app/menu.h, so its layer is app and not common.
        const QString relative = root.relativeFilePath(info.canonicalFilePath());
        // A file found outside the root ends the search with "", without trying the second
        // candidate.
        return relative.startsWith(QLatin1String("../")) ? QString() : relative;
    }
    return {};
}

QString layerOf(const QString& file)
{
    // A file directly in the root has no folder, so its own name is returned, which no layer list
    // contains.
    return file.section(u'/', 0, 0);
}

bool inFramework(const QString& file)
{
    return file.startsWith(QLatin1String("screens/framework/"));
}

// Why `from` may not include `to`, or "" when it may.
QString refusal(const QString& from, const QString& to)
{
    // Each layer lists itself too, since nothing is implied. A layer without an entry gets an
    // empty list and is refused everything; modules stands in no list, so none of these layers may
    // include a module.
    static const QHash<QString, QStringList> allowed{
        {QStringLiteral("common"), {QStringLiteral("common")}},
        {QStringLiteral("data"), {QStringLiteral("common"), QStringLiteral("data")}},
        {QStringLiteral("screens"), {QStringLiteral("common"), QStringLiteral("data"), QStringLiteral("screens")}},
        {QStringLiteral("app"),
         {QStringLiteral("common"), QStringLiteral("data"), QStringLiteral("screens"), QStringLiteral("app")}},
        {QStringLiteral("tools"),
         {QStringLiteral("common"), QStringLiteral("data"), QStringLiteral("screens"), QStringLiteral("app"),
          QStringLiteral("tools")}},
    };
    const QString fromLayer = layerOf(from);
    const QString toLayer = layerOf(to);
    // The first two path parts identify a module: modules/net/client.h belongs to modules/net.
    if (fromLayer == u"modules") {
        // A module uses common and its own folder, never another module.
        if (toLayer == u"common" || to.section(u'/', 0, 1) == from.section(u'/', 0, 1))
            return {};
        return QStringLiteral("a module includes only common and its own folder");
    }
    if (!allowed.value(fromLayer).contains(toLayer))
        return QStringLiteral("%1 includes %2, which it may not").arg(fromLayer, toLayer);
    // The table has already allowed screens to screens, so this narrows it for the framework. Two
    // slashes or more, as in screens/area/page.h, mean a screen area; registry.h has only one and
    // is named explicitly.
    if (inFramework(from) && !inFramework(to) && toLayer == u"screens"
        && (to.count(u'/') > 1 || to == u"screens/registry.h"))
        return QStringLiteral("the screen framework includes a screen or the registry");
    return {};
}

// Only the last suffix is dropped, so common/ping.h and common/ping.cpp are both common/ping.
QString unitOf(const QString& file)
{
    const QFileInfo info(file);
    return info.path() == u"." ? info.completeBaseName() : info.path() + u'/' + info.completeBaseName();
}

} // namespace

QList<Include> quotedIncludes(const QString& rootPath)
{
    // Matches line by line without running the preprocessor, so includes in every #if branch
    // count, while angle-bracket ones do not.
    static const QRegularExpression directive(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    // The root must be canonical like the resolved files, or a linked root would make them all
    // look outside the tree.
    const QDir root(QFileInfo(rootPath).canonicalFilePath());
    QStringList files;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    QList<Include> includes;
    for (const QString& file : files) {
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = directive.match(line);
            if (!m.hasMatch())
                continue;
            const QString to = resolved(root, file, m.captured(1));
            if (!to.isEmpty())
                includes.append({file, to, line.trimmed()});
        }
    }
    return includes;
}

QStringList layerViolations(const QList<Include>& includes)
{
    QStringList problems;
    for (const Include& i : includes) {
        const QString why = refusal(i.from, i.to);
        if (!why.isEmpty())
            problems << QStringLiteral("%1: %2 (names %3): %4").arg(i.from, i.line, i.to, why);
    }
    return problems;
}

QStringList includeCycles(const QList<Include>& includes)
{
    // Strongly connected groups of the unit graph (Tarjan); a group of more
    // than one unit is a cycle.
    QHash<QString, QSet<QString>> edges;
    for (const Include& i : includes) {
        const QString from = unitOf(i.from);
        const QString to = unitOf(i.to);
        edges[from];
        // A source including its own header would be an edge to itself, which is no cycle.
        if (from != to)
            edges[from].insert(to);
    }
    QStringList units = edges.keys();
    units.sort();
    // index is the order of the first visit; low is the smallest index known to be reachable
    // within the open group. onStack mirrors stack for quick lookup.
    QHash<QString, int> index;
    QHash<QString, int> low;
    QSet<QString> onStack;
    QStringList stack;
    QStringList cycles;
    int next = 0;
    // A std::function because the lambda calls itself by name. For ping and pong including each
    // other, ping gets 0 and pong 1; pong finds ping on the stack and its low falls to 0, so it
    // stays there until ping closes the group with both.
    std::function<void(const QString&)> visit = [&](const QString& unit) {
        index[unit] = low[unit] = next++;
        stack << unit;
        onStack.insert(unit);
        QStringList targets(edges.value(unit).begin(), edges.value(unit).end());
        targets.sort();
        for (const QString& target : targets) {
            if (!index.contains(target)) {
                visit(target);
                low[unit] = std::min(low[unit], low[target]);
            } else if (onStack.contains(target)) {
                // Only units still on the stack count. One already taken off belongs to a finished
                // group, and using its index could keep this group from closing.
                low[unit] = std::min(low[unit], index[target]);
            }
        }
        // The unit leads back to an earlier one, which will take it off the stack with the rest of
        // the group.
        if (low[unit] != index[unit])
            return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            group << member;
        } while (member != unit);
        if (group.size() > 1) {
            group.sort();
            cycles << QStringLiteral("%1 units: %2").arg(group.size()).arg(group.join(QStringLiteral(", ")));
        }
    };
    for (const QString& unit : units)
        if (!index.contains(unit))
            visit(unit);
    // Groups close in the order the search leaves them, so they are sorted for the report.
    cycles.sort();
    return cycles;
}

} // namespace zop::includecheck
