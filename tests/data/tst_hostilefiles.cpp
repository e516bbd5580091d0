// Every file the program reads, replaced by a FIFO, a link to /dev/zero, a
// 2 GB sparse file or a folder: each reader returns at once without
// reading it, leaves it as it was, and says why.
#include "common/certificates/pkcs12file.h"
#include "common/textfiles.h"
#include "data/fileexchange.h"
#include "data/settings.h"
#include "data/transmissionsettings.h"
#include "support/hostilefiles.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace zop;
using namespace zop::test;

namespace {

// Far above what any of these reads takes; only a reader that blocks or
// reads the whole file reaches it.
constexpr int hangMs = 15000;

// What a reader made of the file: whether it used what it read, and what it told.
struct ReaderResult {
    bool usedTheFile = true;
    QString told;
};

struct Reader {
    QString name;
    QString fileName; // within the folder the reader is given
    std::function<ReaderResult(const QString& folder, const QString& file)> read;
};

const QList<Reader>& readers()
{
    static const QList<Reader> list{
        {QStringLiteral("text file"), QStringLiteral("termo.txt"),
         [](const QString&, const QString& file) {
             const TextRead read = readTextLines(file);
             return ReaderResult{read.ok, read.reason};
         }},
        {QStringLiteral("term text"), QStringLiteral("documentos/termo.txt"),
         [](const QString& folder, const QString&) {
             const TextRead read = readSharedText(QDir(folder).filePath(QStringLiteral("documentos")),
                                                  QStringLiteral("termo.txt"));
             return ReaderResult{read.ok, read.reason};
         }},
        {QStringLiteral("transmission settings"), QStringLiteral("confnf.xml"),
         [](const QString& folder, const QString&) {
             TransmissionSettings settings(folder);
             const bool defaults = settings.record().fieldValue(QStringLiteral("TimeOut")) == QVariant(10000)
                 && settings.unreadable();
             return ReaderResult{!defaults, settings.takeNotice()};
         }},
        {QStringLiteral("settings file"), QStringLiteral("configsistema.ini"),
         [](const QString& folder, const QString&) {
             const AppSettings settings(folder);
             const bool defaults = settings.tablePassword1() == QStringLiteral("wubqazt@80923661158")
                 && settings.value(QStringLiteral("outra/chave"), QStringLiteral("padrão")) == u"padrão";
             return ReaderResult{!defaults, settings.problem()};
         }},
        {QStringLiteral("certificate"), QStringLiteral("certificado.pfx"),
         [](const QString&, const QString& file) {
             const CertificateRead read = readPkcs12File(file, QStringLiteral("senha"));
             return ReaderResult{read.ok, read.error};
         }},
    };
    return list;
}

// Runs the reader here; should it block on a FIFO past hangMs, a writer
// opens and closes the FIFO so that the reader sees its end and the test
// can fail instead of hanging.
bool finishedInTime(const std::function<void()>& read, const QString& fifo)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool hung = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::milliseconds(hangMs), [&] { return finished; })) {
            hung = true;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return !hung;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void everyReaderRefusesSpecialAndHugeFiles_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("kind");
        for (qsizetype r = 0; r < readers().size(); ++r)
            for (const QString& kind : hostileFileKinds())
                QTest::newRow(qPrintable(readers()[r].name + QStringLiteral(", ") + kind)) << int(r) << kind;
    }

    void everyReaderRefusesSpecialAndHugeFiles()
    {
        QFETCH(int, reader);
        QFETCH(QString, kind);
        const Reader& r = readers()[reader];
        ScriptedUi ui;
        TestTerminal terminal;
        terminal.connectFresh(Engine::Sqlite);
        const QString folder = r.name == u"term text" ? terminal.dataFolder() : terminal.workingFolder();
        const QString file = QDir(folder).filePath(r.fileName);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile::remove(file);
        QVERIFY2(makeHostileFile(file, hostileFileOf(kind)), qPrintable(file));
        const QString before = fingerprint(file);
        // What a link leads to must stay as it is too: a write through the
        // link would replace the system's /dev/zero.
        const QString target = QFileInfo(file).isSymLink() ? QFileInfo(file).symLinkTarget() : QString();
        const QString targetBefore = target.isEmpty() ? QString() : fingerprint(target);

        ReaderResult result;
        QElapsedTimer clock;
        clock.start();
        const bool inTime = finishedInTime([&] { result = r.read(folder, file); }, file);
        const qint64 took = clock.elapsed();
        qInfo("%s: %lld ms", QTest::currentDataTag(), took);

        QVERIFY2(inTime, "the reader blocked on the file");
        QVERIFY2(!result.usedTheFile, qPrintable(result.told));
        QCOMPARE(fingerprint(file), before);
        if (!target.isEmpty())
            QCOMPARE(fingerprint(target), targetBefore);
        QVERIFY2(result.told.contains(QStringLiteral("Não foi possível ler o arquivo")), qPrintable(result.told));
        QVERIFY2(result.told.contains(r.fileName.section(u'/', -1)), qPrintable(result.told));
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
