// The include checks catch what they are for: a clean tree passes, and each
// bad include or cycle added to it is reported, naming the file.
#include "includecheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zop::includecheck;

using Files = QList<QPair<QString, QByteArray>>;

namespace {

// The fixture folder comes from the build as a string literal. The tests only read it; additions
// go into a temporary copy.
const QString cleanTree = QStringLiteral(ZOP_LAYER_FIXTURES "/clean");

// The clean tree with `extra` files written over it.
QString treeWith(const QTemporaryDir& dir, const Files& extra)
{
    // The returned path is valid only while dir lives, since QTemporaryDir deletes its folder when
    // destroyed.
    const QDir from(cleanTree);
    QDirIterator it(cleanTree, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = from.relativeFilePath(it.next());
        // QFile::copy creates no folders, so the path is made first.
        QDir(dir.path()).mkpath(QFileInfo(file).path());
        QFile::copy(it.filePath(), dir.filePath(file));
    }
    // Written after the copy, so an extra file with the path of a clean one replaces it.
    for (const auto& [file, text] : extra) {
        QDir(dir.path()).mkpath(QFileInfo(file).path());
        QFile out(dir.filePath(file));
        // A short write counts as a failure too. The helper returns a string, so it stops the
        // program instead of using QVERIFY, which returns no value.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(out.fileName()));
    }
    return dir.path();
}

} // namespace

// The checks run on real files, and each changed tree is a fresh temporary copy, so no row sees
// the files added by another.
class TestIncludeCheck : public QObject {
    Q_OBJECT
private slots:
    void includesResolveLikeTheCompiler_data();
    void includesResolveLikeTheCompiler();
    void cleanTreePasses();
    void badIncludeIsReported_data();
    void badIncludeIsReported();
    void cycleIsReported_data();
    void cycleIsReported();
};

void TestIncludeCheck::includesResolveLikeTheCompiler_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row names a file with exactly one include that leads to a file of the tree.
    QTest::newRow("beside the includer") << "common/text.cpp" << "common/text.h";
    QTest::newRow("under the source folder") << "data/store.h" << "common/text.h";
    // The expected path has no dots left, although the include climbs out of modules/net.
    QTest::newRow("relative, up two folders") << "modules/net/client.h" << "common/text.h";
    QTest::newRow("relative, up one folder") << "screens/area/page.h" << "screens/framework/screen.h";
    QTest::newRow("beside, in a subfolder") << "screens/registry.h" << "screens/area/page.h";
}

void TestIncludeCheck::includesResolveLikeTheCompiler()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QStringList named;
    // Comparing the whole list also catches an include reported twice or one that should have
    // resolved to nothing.
    for (const Include& i : quotedIncludes(cleanTree))
        if (i.from == from)
            named << i.to;
    QCOMPARE(named, QStringList{to});
}

void TestIncludeCheck::cleanTreePasses()
{
    // The count is checked before the two reports because an empty list would pass both of them,
    // hiding a reader that found nothing.
    const QList<Include> includes = quotedIncludes(cleanTree);
    // Generated headers (ui_menu.h, version.h) are no files of the tree.
    QCOMPARE(includes.size(), 10);
    QCOMPARE(layerViolations(includes), QStringList());
    QCOMPARE(includeCycles(includes), QStringList());
}

void TestIncludeCheck::badIncludeIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    // The layer must come from the resolved file: the text of the include starts with "..", which
    // names no layer.
    QTest::newRow("common includes app by a relative path") << "common/bad.cpp" << QByteArray("#include \"../app/menu.h\"\n");
    QTest::newRow("common includes a module") << "common/bad.h" << QByteArray("#include \"modules/net/client.h\"\n");
    // The extra blanks check that the directive is still recognised.
    QTest::newRow("common includes data") << "common/bad.h" << QByteArray("#  include  \"data/store.h\"\n");
    QTest::newRow("a module includes data") << "modules/net/bad.cpp" << QByteArray("#include \"data/store.h\"\n");
    // Both files are in the layer modules, so only the comparison of the second folder catches
    // this.
    QTest::newRow("a module includes another") << "modules/zint/bad.cpp" << QByteArray("#include \"modules/net/client.h\"\n");
    QTest::newRow("data includes screens") << "data/bad.cpp" << QByteArray("#include \"screens/framework/screen.h\"\n");
    QTest::newRow("data includes app") << "data/bad.cpp" << QByteArray("#include \"../app/menu.h\"\n");
    // In this row and the next both ends are in screens, which the layer table allows; the
    // separate framework rule has to refuse them.
    QTest::newRow("framework includes the registry") << "screens/framework/bad.cpp" << QByteArray("#include \"screens/registry.h\"\n");
    QTest::newRow("framework includes a screen area") << "screens/framework/bad.cpp" << QByteArray("#include \"../area/page.h\"\n");
    QTest::newRow("screens include app") << "screens/area/bad.cpp" << QByteArray("#include \"app/menu.h\"\n");
    QTest::newRow("app includes tools") << "app/bad.cpp" << QByteArray("#include \"tools/admin.h\"\n");
    QTest::newRow("app includes a module") << "app/bad.cpp" << QByteArray("#include \"modules/net/client.h\"\n");
}

void TestIncludeCheck::badIncludeIsReported()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The clean tree has no problems of its own, so the single one expected comes from the added
    // file.
    const QStringList problems = layerViolations(quotedIncludes(treeWith(dir, {{file, text}})));
    QCOMPARE(problems.size(), 1);
    // Only the ends of the line are trimmed, so blanks inside the directive appear in the report
    // as written.
    QVERIFY2(problems.first().startsWith(file + QStringLiteral(": ") + QString::fromUtf8(text.trimmed())),
             qPrintable(problems.first()));
}

void TestIncludeCheck::cycleIsReported_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("cycles");
    // No single file closes a loop here: ping.cpp leads to pong.h and pong.h to ping.h, which
    // includes nothing. The cycle appears because ping.h and ping.cpp are one unit.
    QTest::newRow("a source includes a header that includes it back")
        << Files{{"common/ping.h", "#pragma once\n"},
                 {"common/ping.cpp", "#include \"ping.h\"\n#include \"pong.h\"\n"},
                 {"common/pong.h", "#pragma once\n#include \"ping.h\"\n"}}
        << QStringList{"2 units: common/ping, common/pong"};
    // The added source supplies only the edge from screen to registry; the clean tree already has
    // registry to page and page to screen.
    QTest::newRow("three units across folders, one by a relative path")
        << Files{{"screens/framework/screen.cpp", "#include \"screen.h\"\n#include \"../registry.h\"\n"}}
        << QStringList{"3 units: screens/area/page, screens/framework/screen, screens/registry"};
    // The two pairs share no edge back to each other, so they must stay separate groups, listed in
    // sorted order.
    QTest::newRow("two cycles")
        << Files{{"common/ping.h", "#include \"pong.h\"\n"}, {"common/pong.h", "#include \"ping.h\"\n"},
                 {"data/store.cpp", "#include \"../data/extra.h\"\n"}, {"data/extra.h", "#include \"store.h\"\n"}}
        << QStringList{"2 units: common/ping, common/pong", "2 units: data/extra, data/store"};
}

void TestIncludeCheck::cycleIsReported()
{
    // The alias is needed because the comma inside QPair's template arguments would split the
    // macro's arguments.
    QFETCH(Files, files);
    QFETCH(QStringList, cycles);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The exact list is compared, so a cycle too many fails like a missing one.
    QCOMPARE(includeCycles(quotedIncludes(treeWith(dir, files))), cycles);
}

// Only files and strings are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestIncludeCheck)
#include "tst_includecheck.moc"
