// The Debian package as a shop gets it: packed by CPack from this build,
// looked at with dpkg-deb, its menu entry checked by desktop-file-validate,
// then unpacked into a throwaway root and run from there.
#include "support/xvfb.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One .deb is built once by initTestCase, which leaves its path, its content listing, its Depends
// field and an unpacked tree in members that the later tests read. Qt Test calls that slot first
// and skips the tests if it fails. Command line tools go through run(), which turns a failed
// start, a timeout or a crash into exitCode -1 with no further signal needed from the caller. The
// tests then parse the listing and the control data as text, look at files in the unpacked tree,
// or start the unpacked programs themselves.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends or timeoutMs passes. Both output streams are collected separately,
// so a caller can parse out without warnings mixed in and show err when a check fails. Comparing
// exitCode with 0 is enough to catch every failure, because the early returns leave it at its
// initial -1.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    // A tool that is not installed ends here: err then holds its name and the system's reason,
    // which the caller's QVERIFY2 prints.
    if (!p.waitForStarted(10000)) {
        r.err = program + QStringLiteral(": ") + p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // After the kill the process still has to be waited for, or the QProcess destructor would
        // meet it running. What it had printed until then is dropped; err tells only that it did
        // not finish.
        p.waitForFinished(5000);
        r.err = program + QStringLiteral(": did not finish");
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // After a crash exitCode() has no meaning, so it is not passed on.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// These paths have no leading slash on purpose. QDir::filePath returns an absolute path unchanged,
// so with a slash inRoot() would look at this computer's own /usr instead of the unpacked tree.
const QString desktopFile = QStringLiteral("usr/share/applications/configsistema.desktop");
const QString copyrightFile = QStringLiteral("usr/share/doc/configsistema/copyright");
const QString changelogFile = QStringLiteral("usr/share/doc/configsistema/changelog.gz");

// The parts loaded at their first use.
constexpr const char* modules[] = {"certificates", "network", "barcodes", "printing"};

// "network" gives usr/lib/configsistema/modules/libconfigsistema-network.so, relative to the
// package root like the constants above.
QString modulePath(const char* module)
{
    return QStringLiteral("usr/lib/configsistema/modules/libconfigsistema-%1.so").arg(QLatin1String(module));
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsItsFiles_data();
    void holdsItsFiles();
    void installsUnderUsrOnly();
    void dependsOnWhatTheBinariesLink_data();
    void dependsOnWhatTheBinariesLink();
    void programFindsItsModules();
    void hasNoMaintainerScripts();
    void menuEntryIsValid();
    void manualPageIsCompressed_data();
    void manualPageIsCompressed();
    void copyrightIsMachineReadable();
    void changelogNamesThisVersion();
    void lintianFindsNoError();
    void adminCommandRunsFromTheUnpackedRoot();
    void menuEntryStartsInThePersonalFolder();

private:
    // The folder does not exist until dpkg-deb -x makes it at the end of initTestCase.
    QString root() const { return work_.filePath(QStringLiteral("root")); }
    QString inRoot(const QString& path) const { return QDir(root()).filePath(path); }

    // Holds the package, the unpacked tree, the control files and the plain changelog; all of it
    // is deleted with the test object.
    QTemporaryDir work_;
    QString deb_;
    // Raw output of dpkg-deb --contents, one entry a line. The tests match it with multiline
    // patterns, so it is kept unsplit.
    QString listing_;
    // The Depends value without its field name: package names with optional version bounds,
    // separated by commas.
    QString depends_;
};

// The steps build on each other: the package must exist before it can be found, and must be found
// before dpkg-deb can list, query and unpack it.
void PackageTest::initTestCase()
{
    QVERIFY(work_.isValid());
    const QString out = work_.filePath(QStringLiteral("out"));
    // -G picks the DEB generator whatever the configuration lists, and -B sends the result into
    // the temporary folder, where no package of an earlier build can be picked up. Packing gets
    // four minutes instead of the default one.
    const Run pack = run(QStringLiteral(CPACK_COMMAND),
                         {QStringLiteral("--config"), QStringLiteral(CPACK_CONFIG), QStringLiteral("-G"),
                          QStringLiteral("DEB"), QStringLiteral("-B"), out},
                         240000);
    QVERIFY2(pack.exitCode == 0, qPrintable(pack.out + pack.err));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // One package must hold everything. With several, the tests would look at the first and miss
    // the rest; with none, first() below would have nothing to return.
    QCOMPARE(debs.size(), 1);
    deb_ = QDir(out).filePath(debs.first());
    // The underscore after the version closes it: for version 1.2, a file named
    // configsistema_1.20_... does not pass.
    QVERIFY2(debs.first().startsWith(QStringLiteral("configsistema_") + QLatin1String(zop::version::text) + QLatin1Char('_')),
             qPrintable(debs.first()));

    const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb_});
    QVERIFY2(contents.exitCode == 0, qPrintable(contents.err));
    listing_ = contents.out;
    const Run field = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb_, QStringLiteral("Depends")});
    QVERIFY2(field.exitCode == 0, qPrintable(field.err));
    depends_ = field.out.trimmed();
    // -x only extracts the files: nothing is registered with dpkg and no root rights are needed.
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
}

void PackageTest::holdsItsFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << QStringLiteral("usr/bin/configsistema") << true;
    QTest::newRow("admin command") << QStringLiteral("usr/bin/configsistema-admin") << true;
    QTest::newRow("menu entry") << desktopFile << false;
    QTest::newRow("scalable icon") << QStringLiteral("usr/share/icons/hicolor/scalable/apps/configsistema.svg") << false;
    // arg() replaces both %1 marks with the one number, so 48 gives
    // hicolor/48x48/apps/configsistema.png.
    for (const int size : {16, 32, 48, 256})
        QTest::addRow("%dx%d icon", size, size)
            << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/configsistema.png").arg(size) << false;
    QTest::newRow("manual page") << QStringLiteral("usr/share/man/man1/configsistema.1.gz") << false;
    QTest::newRow("admin manual page") << QStringLiteral("usr/share/man/man1/configsistema-admin.1.gz") << false;
    QTest::newRow("copyright") << copyrightFile << false;
    QTest::newRow("changelog") << changelogFile << false;
    // Modules are loaded, not run, so they are expected without the execute bits.
    for (const char* module : modules)
        QTest::addRow("%s module", module) << modulePath(module) << false;
}

void PackageTest::holdsItsFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    // "-rwxr-xr-x root/root 123 2026-01-01 00:00 ./usr/bin/configsistema"
    const QRegularExpression line(QStringLiteral("^(\\S+) root/root +\\d+ \\S+ \\S+ \\./%1$")
                                      .arg(QRegularExpression::escape(path)),
                                  QRegularExpression::MultilineOption);
    // The path is escaped because its dots would match any character, and tied to the line's end,
    // so that usr/bin/configsistema is not satisfied by the usr/bin/configsistema-admin line.
    // Asking for root/root also checks the owner, which the unpacked copy could not show.
    const auto match = line.match(listing_);
    QVERIFY2(match.hasMatch(), qPrintable(listing_));
    // The whole mode string is compared, so a group-writable or setuid file fails as well as a
    // missing execute bit.
    QCOMPARE(match.captured(1), executable ? QStringLiteral("-rwxr-xr-x") : QStringLiteral("-rw-r--r--"));
    // The size is taken from the unpacked file, since the pattern accepts any number in the
    // listing, zero included.
    QVERIFY(QFileInfo(inRoot(path)).size() > 0);
}

void PackageTest::installsUnderUsrOnly()
{
    // Nothing in /etc, /var, /home or /usr/local: removing the package
    // takes away only what it brought.
    const QRegularExpression path(QStringLiteral(" \\./(\\S*)$"), QRegularExpression::MultilineOption);
    // Counts directories too, as dpkg-deb lists them as entries of their own.
    int files = 0;
    for (auto it = path.globalMatch(listing_); it.hasNext();) {
        const QString p = it.next().captured(1);
        // The entry "./" leaves an empty capture, and "usr/" is the shared parent; neither says
        // where the package installs.
        if (p.isEmpty() || p == QLatin1String("usr/"))
            continue;
        ++files;
        QVERIFY2(p.startsWith(QLatin1String("usr/")) && !p.startsWith(QLatin1String("usr/local")), qPrintable(p));
    }
    // Guards the loop itself: if the pattern stopped matching the listing, no path would be
    // checked and the test would pass on nothing.
    QVERIFY(files > 5);
}

void PackageTest::dependsOnWhatTheBinariesLink_data()
{
    QTest::addColumn<QString>("binary");
    QTest::newRow("program") << QStringLiteral("usr/bin/configsistema");
    QTest::newRow("admin command") << QStringLiteral("usr/bin/configsistema-admin");
    for (const char* module : modules)
        QTest::addRow("%s module", module) << modulePath(module);
}

// The program finds its modules through its run path, relative to itself,
// with no empty entry (which would be the working folder).
void PackageTest::programFindsItsModules()
{
    // The loader replaces $ORIGIN with the folder of the running binary, so the same entry works
    // in /usr/bin and in the throwaway root. Both programs need it.
    for (const char* binary : {"usr/bin/configsistema", "usr/bin/configsistema-admin"}) {
        const Run dynamic = run(QStringLiteral("objdump"), {QStringLiteral("-p"), inRoot(QLatin1String(binary))});
        QVERIFY2(dynamic.exitCode == 0, qPrintable(dynamic.err));
        const auto runpath = QRegularExpression(QStringLiteral("^\\s*RUNPATH\\s+(\\S+)$"), QRegularExpression::MultilineOption)
                                 .match(dynamic.out);
        QVERIFY2(runpath.hasMatch(), qPrintable(dynamic.out));
        // Compared as a whole: another folder, or an empty entry made by a stray colon, changes
        // the text and fails.
        QCOMPARE(runpath.captured(1), QStringLiteral("$ORIGIN/../lib/configsistema/modules"));
    }
    // Follows the run path from usr/bin step by step, which ties the text checked above to files
    // that are really there.
    for (const char* module : modules)
        QVERIFY(QFileInfo::exists(inRoot(QStringLiteral("usr/bin/../lib/configsistema/modules/libconfigsistema-%1.so").arg(QLatin1String(module)))));
}

void PackageTest::dependsOnWhatTheBinariesLink()
{
    QFETCH(QString, binary);
    // The declared packages, with the versions dpkg-shlibdeps puts on them.
    QStringList declared;
    // Takes the name before the first space: "libqt6core6 (>= 6.x)" becomes "libqt6core6". The
    // version bound is looked for in depends_ itself further down.
    for (const QString& entry : depends_.split(QLatin1Char(','), Qt::SkipEmptyParts))
        declared << entry.trimmed().section(QLatin1Char(' '), 0, 0);
    // This and the plugin checks below do not depend on the row's binary; they simply run again
    // for each one.
    for (const char* name : {"libc6", "libqt6widgets6", "libqt6core6", "libqt6sql6"})
        QVERIFY2(declared.contains(QLatin1String(name)), qPrintable(depends_));
    QVERIFY2(depends_.contains(QRegularExpression(QStringLiteral("libqt6widgets6 \\(>= 6\\.[0-9.]+\\)"))),
             qPrintable(depends_));
    // The database drivers are plugins, which no binary links.
    QVERIFY2(declared.contains(QLatin1String("libqt6sql6-sqlite")), qPrintable(depends_));
    QVERIFY2(declared.contains(QLatin1String("libqt6sql6-psql")), qPrintable(depends_));
    // Qt's Portuguese texts are files read at start, which no binary links either.
    QVERIFY2(declared.contains(QLatin1String("qt6-translations-l10n")), qPrintable(depends_));

    // Every library the binary names is declared through the package that
    // ships it here.
    const Run needed = run(QStringLiteral("objdump"), {QStringLiteral("-p"), inRoot(binary)});
    QVERIFY2(needed.exitCode == 0, qPrintable(needed.err));
    // The names come from objdump and the paths from ldd. ldd alone would not do: it also lists
    // what the libraries themselves pull in, and those are for their own packages to declare.
    const Run resolved = run(QStringLiteral("ldd"), {inRoot(binary)});
    QVERIFY2(resolved.exitCode == 0, qPrintable(resolved.err));
    const QRegularExpression neededLine(QStringLiteral("^\\s*NEEDED\\s+(\\S+)$"), QRegularExpression::MultilineOption);
    int libraries = 0;
    for (auto it = neededLine.globalMatch(needed.out); it.hasNext();) {
        const QString soname = it.next().captured(1);
        // "libz.so.1 => /lib/.../libz.so.1 (0x...)", or the loader by its path.
        const QString name = QRegularExpression::escape(soname);
        const auto where = QRegularExpression(QStringLiteral("^\\s*(?:%1 => (\\S+)|(\\S*/%1)) \\(").arg(name),
                                              QRegularExpression::MultilineOption)
                               .match(resolved.out);
        // A library the loader cannot find is printed as "=> not found" with no address in
        // parentheses, so it does not match and fails here.
        QVERIFY2(where.hasMatch(), qPrintable(soname + QLatin1Char('\n') + resolved.out));
        // Debian 12 merges /lib into /usr/lib: dpkg knows one of the two names.
        const QString file = QFileInfo(where.captured(1) + where.captured(2)).canonicalFilePath();
        QString owner;
        // A file at /usr/lib/x is asked for first under that name, then as /lib/x. dpkg-query
        // exits with an error when no package owns the name, which moves the loop on.
        for (const QString& candidate : {file, QString(file).remove(QRegularExpression(QStringLiteral("^/usr")))}) {
            const Run search = run(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), candidate});
            if (search.exitCode == 0) {
                // The answer has the form "package:arch: /path" or "package: /path"; the text
                // before the first colon is the package name in both.
                owner = search.out.section(QLatin1Char(':'), 0, 0).trimmed();
                break;
            }
        }
        QVERIFY2(!owner.isEmpty(), qPrintable(file));
        QVERIFY2(declared.contains(owner), qPrintable(soname + QStringLiteral(" from ") + owner + QStringLiteral(" not in ") + depends_));
        ++libraries;
    }
    // An objdump output the pattern no longer fits would leave the loop empty, and this count
    // makes that a failure.
    QVERIFY(libraries > 5);
}

void PackageTest::hasNoMaintainerScripts()
{
    const QString control = work_.filePath(QStringLiteral("control"));
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--control"), deb_, control});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.err));
    // The control file is in every package, so finding it proves the extraction worked. Without
    // this, the missing scripts below would prove nothing.
    QVERIFY(QFileInfo::exists(QDir(control).filePath(QStringLiteral("control"))));
    // The first four are run by dpkg around installing and removing; config is the one debconf
    // asks its questions from.
    for (const char* script : {"preinst", "postinst", "prerm", "postrm", "config"})
        QVERIFY2(!QFileInfo::exists(QDir(control).filePath(QLatin1String(script))), script);
}

void PackageTest::menuEntryIsValid()
{
    const Run validate = run(QStringLiteral("desktop-file-validate"), {inRoot(desktopFile)});
    // The output is searched as well as the exit code, so an error that is merely printed also
    // fails.
    QVERIFY2(validate.exitCode == 0 && !validate.out.contains(QLatin1String("error")), qPrintable(validate.out + validate.err));

    QFile file(inRoot(desktopFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    // Splits at the first equals sign, so a value may hold more of them. Group headers, blank
    // lines and other lines without a key are passed over, and a key that comes twice keeps its
    // last value.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            entry.insert(line.left(eq), line.mid(eq + 1));
    QCOMPARE(entry.value(QStringLiteral("Name[pt_BR]")), QStringLiteral("Configuração do sistema"));
    QVERIFY(!entry.value(QStringLiteral("Comment[pt_BR]")).isEmpty());
    QCOMPARE(entry.value(QStringLiteral("Categories")), QStringLiteral("Settings;"));
    // menuEntryStartsInThePersonalFolder starts the program with this same option, so the two must
    // change together.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("configsistema --pasta-pessoal"));
    // The icon it names is one the package installs.
    const QString icon = entry.value(QStringLiteral("Icon"));
    // Icon holds a bare name, without folder or extension, which the desktop looks up in the icon
    // theme; the test builds the path the same way.
    QVERIFY(QFileInfo::exists(inRoot(QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
}

void PackageTest::manualPageIsCompressed_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("tells");
    // The texts are looked for in the roff source, not in a rendered page, which is why the
    // option's hyphens carry backslashes: "\\-\\-" in C++ is \-\- in the file.
    QTest::newRow("program") << QStringLiteral("configsistema") << QStringLiteral(".TH CONFIGSISTEMA 1 ")
                             << QStringList{QStringLiteral("\\-\\-pasta\\-pessoal"), QStringLiteral(".SH ARQUIVOS"),
                                            QStringLiteral(".SH AMBIENTE"), QStringLiteral("terminal.db"),
                                            QStringLiteral("sistema.db"), QStringLiteral("configsistema.ini"),
                                            QStringLiteral("confnf.xml"), QStringLiteral("HOME")};
    QTest::newRow("admin command") << QStringLiteral("configsistema-admin") << QStringLiteral(".TH CONFIGSISTEMA-ADMIN 1 ")
                                   << QStringList{QStringLiteral("\\-\\-terminal")};
}

void PackageTest::manualPageIsCompressed()
{
    QFETCH(QString, page);
    QFETCH(QString, heading);
    QFETCH(QStringList, tells);
    // gzip refuses input that is not compressed, so exit code 0 already proves the format. -c
    // writes to standard output and leaves the installed file as it is.
    const Run text = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), inRoot(QStringLiteral("usr/share/man/man1/%1.1.gz").arg(page))});
    QVERIFY2(text.exitCode == 0, qPrintable(text.err));
    QVERIFY(text.out.startsWith(heading));
    for (const QString& what : tells)
        QVERIFY2(text.out.contains(what), qPrintable(what));
}

// Debian's machine-readable format: the format line first, then a Files
// paragraph with its copyright and license.
void PackageTest::copyrightIsMachineReadable()
{
    QFile file(inRoot(copyrightFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.startsWith(QLatin1String("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
             qPrintable(text));
    // Each field must begin a line. Escaping matters for "Files: *", where a bare asterisk would
    // be read as a repetition.
    for (const char* field : {"Upstream-Name: configsistema", "Files: *", "Copyright: ", "License: "})
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(field)),
                                                  QRegularExpression::MultilineOption)),
                 field);
}

void PackageTest::changelogNamesThisVersion()
{
    const Run text = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), inRoot(changelogFile)});
    QVERIFY2(text.exitCode == 0, qPrintable(text.err));
    // The first line of a Debian changelog names the newest entry, so a version raised without a
    // new entry fails here.
    QVERIFY2(text.out.startsWith(QStringLiteral("configsistema (%1) ").arg(QLatin1String(zop::version::text))), qPrintable(text.out));
    // dpkg reads it back: the trailer line with maintainer and date is right.
    const QString plain = work_.filePath(QStringLiteral("changelog"));
    QFile out(plain);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.out.toUtf8());
    // Closed before the next command, since buffered text would not yet be on disk for another
    // process to read.
    out.close();
    const Run parsed = run(QStringLiteral("dpkg-parsechangelog"), {QStringLiteral("-l"), plain, QStringLiteral("-S"), QStringLiteral("Version")});
    QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.err));
    QCOMPARE(parsed.out.trimmed(), QLatin1String(zop::version::text));
}

// Debian's own checker finds no error in the package.
void PackageTest::lintianFindsNoError()
{
    // Without --fail-on the exit code would depend on lintian's own settings. Warnings do not fail
    // the test.
    const Run lintian = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), deb_}, 240000);
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
    // Error tags are printed on lines beginning with "E: ", which are looked for independently of
    // the exit code.
    QVERIFY2(!lintian.out.contains(QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)),
             qPrintable(lintian.out));
}

void PackageTest::adminCommandRunsFromTheUnpackedRoot()
{
    // Started by its path in the throwaway root, so the command runs with the package's own files
    // even where another copy is installed.
    const Run help = run(inRoot(QStringLiteral("usr/bin/configsistema-admin")), {QStringLiteral("--help")});
    QVERIFY2(help.exitCode == 0, qPrintable(help.err));
    QVERIFY2(help.out.contains(QLatin1String("pasta PASTA")) && help.out.contains(QLatin1String("--codigo")), qPrintable(help.out));

    // And it does its work: a data folder with the first operator.
    QTemporaryDir data;
    // Uses QProcess directly because run() has no way to write to the program's standard input.
    QProcess admin;
    admin.start(inRoot(QStringLiteral("usr/bin/configsistema-admin")),
                {QStringLiteral("pasta"), data.path(), QStringLiteral("--codigo"), QStringLiteral("ADM")});
    QVERIFY(admin.waitForStarted(10000));
    admin.write("SENHA\n");
    // Ends the input after the line above. A program that reads to the end of its input would
    // otherwise wait until the timeout.
    admin.closeWriteChannel();
    QVERIFY(admin.waitForFinished(30000));
    QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
    QVERIFY(QFileInfo(QDir(data.path()).filePath(QStringLiteral("sistema.db"))).size() > 0);
}

void PackageTest::menuEntryStartsInThePersonalFolder()
{
    // The program needs a display, and a virtual one lets the test run without a desktop and look
    // for the window by its title.
    zop::test::XvfbServer x;
    QVERIFY2(x.start(), qPrintable(x.error()));
    QTemporaryDir home;
    QTemporaryDir desktopsFolder; // whatever folder the desktop starts programs in
    QProcessEnvironment env = x.environment();
    // Points the personal folder at a temporary one, so the start is a first start and the real
    // home stays untouched.
    env.insert(QStringLiteral("HOME"), home.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(desktopsFolder.path());
    program.start(inRoot(QStringLiteral("usr/bin/configsistema")), {QStringLiteral("--pasta-pessoal")});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const QString caption = QStringLiteral("Configuração do sistema - v. ") + QLatin1String(zop::version::text);
    // The wait also ends when the program exits, to avoid sitting out the full minute. That makes
    // its result true without a window, so the window is asked for once more.
    const bool shown = QTest::qWaitFor([&] { return x.hasWindow(caption) || program.state() != QProcess::Running; }, 60000)
        && x.hasWindow(caption);
    // The menu is up before the local database is opened (made, on a first start).
    const QString personal = QDir(home.path()).filePath(QStringLiteral("configsistema"));
    const QString database = QDir(personal).filePath(QStringLiteral("terminal.db"));
    // Same early end as above; the file size is therefore checked again below, where a program
    // that died without making the database fails.
    const bool made = QTest::qWaitFor(
        [&] { return QFileInfo(database).size() > 0 || program.state() != QProcess::Running; }, 30000);
    // Everything is stopped before the first QVERIFY, because a failing one returns at once and
    // would leave the program running.
    program.terminate();
    program.waitForFinished(10000);
    x.stop();

    QVERIFY2(shown, qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
    QVERIFY(made && QFileInfo(database).size() > 0);
    // The other half of the option's promise: nothing is left in the folder the program was
    // started from.
    QVERIFY(QDir(desktopsFolder.path()).isEmpty());
}

#include "support/testmain.h"
// The test itself opens no window; the graphical program runs as a separate process on its own
// display, so no GUI application is needed here.
QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
