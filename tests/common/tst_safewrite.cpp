/*
 * Checks zop::writeFileSafely on real files in a temporary folder that init() makes anew for each
 * test or data row and cleanup() removes. The tests compare the returned outcome, the bytes on
 * disk and the folder's listing, so a stray temporary file counts as a failure. Where a missing
 * right is the point, the modes are set first and the write alone runs under WithoutFileOverrides,
 * which makes the cases hold for root on Linux as well.
 */
#include "common/safewrite.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using zop::test::bytesOf;
using zop::test::put;

namespace {

// File modes bind root only without the rights that override them: while
// alive, this thread works as an ordinary user would (they are per thread).
class WithoutFileOverrides {
public:
    // Reads the thread's capabilities, keeps them in saved_ and sets a reduced copy. If either
    // system call fails, dropped_ stays false and the destructor changes nothing.
    WithoutFileOverrides()
    {
#ifdef Q_OS_LINUX
        if (geteuid() != 0)
            return;
        // Version 3 passes 64 capability bits as two 32-bit structures, hence the arrays of two;
        // pid 0 names the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Each number splits into a word and a bit: CAP_FOWNER is 3, so word 0, mask 1u << 3 = 8.
        // The permitted set is left alone, and that is what lets the destructor raise the
        // effective bits again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
#endif
    }
    ~WithoutFileOverrides()
    {
#ifdef Q_OS_LINUX
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
#endif
    }
    // A copy would give the rights back at its own end, while the first object still has to hold
    // them down.
    WithoutFileOverrides(const WithoutFileOverrides&) = delete;
    WithoutFileOverrides& operator=(const WithoutFileOverrides&) = delete;

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
#endif
    bool dropped_ = false;
};

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup()
    {
        // A test may have locked the folder, and its entries can't be removed without the write
        // right. Restoring it here also covers a test that a failed check ended early.
        QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        dir_.reset();
    }

    void createsAndReplacesWithExactlyTheBytes()
    {
        const QString file = path("a.txt");
        // The length is given because the text holds a zero byte: 8 letters, CR, LF, 0x00 and 0xFF
        // make 12. Without it the array would stop at the zero.
        const QByteArray first("primeiro\r\n\x00\xFF", 12);
        QVERIFY(zop::writeFileSafely(file, first).ok);
        QCOMPARE(bytesOf(file), first);
        QVERIFY(zop::writeFileSafely(file, "2").ok);
        QCOMPARE(bytesOf(file), QByteArray("2"));
        QVERIFY(zop::writeFileSafely(file, {}).ok);
        QCOMPARE(bytesOf(file), QByteArray());
        QCOMPARE(entries(), QStringList{"a.txt"});
    }

    void failuresLeaveTheOldFileAndSayWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing folder" << "a pasta não existe";
        QTest::newRow("a folder in the file's place") << "folder" << "não é um arquivo";
        QTest::newRow("read-only file") << "read-only file" << "não permite gravação";
        QTest::newRow("read-only folder, new file") << "read-only folder, new file" << "não é possível criar arquivos";
    }

    void failuresLeaveTheOldFileAndSayWhy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QString file = path("termo.txt");
        if (setup == u"missing folder") {
            file = path("documentos/termo.txt");
        } else if (setup == u"folder") {
            QVERIFY(QDir(dir_->path()).mkdir("termo.txt"));
        } else if (setup == u"read-only folder, new file") {
            QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            put(file, "antigo");
            if (setup == u"read-only file")
                QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
            else
                QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Taken after the setup, so the later comparison shows what the failed write itself left
        // behind.
        const QStringList before = entries();

        zop::Outcome outcome;
        {
            // The inner block gives the rights back before the checks read the file and the
            // folder.
            WithoutFileOverrides ordinaryUser;
            outcome = zop::writeFileSafely(file, "novo");
        }
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        QVERIFY2(outcome.reason.contains(QDir::toNativeSeparators(file)), qPrintable(outcome.reason));
        QCOMPARE(entries(), before);
        if (setup == u"read-only file")
            QCOMPARE(bytesOf(file), QByteArray("antigo"));
    }

    // A shop may lock the folder of its term texts but leave the files
    // writable: no new file can be made beside them, so the file itself is
    // rewritten (and cut to the new length).
    void rewritesInPlaceWhenOnlyTheFolderIsReadOnly_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        // Here 23 bytes become 4: without the cut, 19 old bytes would still follow "novo".
        QTest::newRow("shorter") << QByteArray("um texto antigo e longo") << QByteArray("novo");
        QTest::newRow("longer") << QByteArray("antigo") << QByteArray("um texto novo\r\nmais longo");
        QTest::newRow("empty") << QByteArray("antigo") << QByteArray();
    }

    void rewritesInPlaceWhenOnlyTheFolderIsReadOnly()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        const QString file = path("termo.txt");
        put(file, old);
        const QStringList before = entries();
        // Locked after put(), which has to create the file in this folder.
        QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        zop::Outcome outcome;
        {
            WithoutFileOverrides ordinaryUser;
            outcome = zop::writeFileSafely(file, bytes);
        }
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QCOMPARE(bytesOf(file), bytes);
        QCOMPARE(entries(), before);
    }

    void keepsTheFilePermissions()
    {
#ifdef Q_OS_UNIX
        const QString file = path("senhas.ini");
        put(file, "a");
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(QFile::setPermissions(file, ownerOnly));
        QVERIFY(zop::writeFileSafely(file, "b").ok);
        // Qt also reports what the current user may do, as ReadUser and WriteUser; these bits are
        // masked off to leave the owner's for the comparison.
        QCOMPARE(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
#else
        QSKIP("POSIX permissions");
#endif
    }

    void writesTheFileALinkNames()
    {
#ifdef Q_OS_UNIX
        const QString target = path("real.txt");
        const QString link = path("link.txt");
        put(target, "antigo");
        QVERIFY(QFile::link(target, link));
        QVERIFY(zop::writeFileSafely(link, "novo").ok);
        // Replacing the path by a new file would turn the link into an ordinary file and leave the
        // target old.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("novo"));
#else
        QSKIP("symbolic links");
#endif
    }

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    QStringList entries() const
    {
        // Hidden and System entries are listed too, so a leftover whose name starts with a dot is
        // not missed.
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

#include "support/testmain.h"
QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
