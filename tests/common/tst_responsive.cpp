#include "common/responsive.h"

#include <QApplication>
#include <QCursor>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>
#include <thread>

class TestResponsive : public QObject {
    Q_OBJECT

private slots:
    // The job waits for ticks of a timer of the calling thread: it can only
    // end because that thread goes on running its events meanwhile.
    void eventsRunWhileTheJobWaits()
    {
        QSemaphore ticks;
        QList<Qt::CursorShape> cursors;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            const QCursor* c = QGuiApplication::overrideCursor();
            cursors << (c ? c->shape() : Qt::ArrowCursor);
            ticks.release();
        });
        timer.start(10);
        const bool ticked = zop::runResponsive([&] { return ticks.tryAcquire(3, 5000); });
        timer.stop();
        QVERIFY(ticked);
        QVERIFY(!cursors.isEmpty());
        QCOMPARE(cursors.count(Qt::WaitCursor), cursors.size()); // busy all along
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);     // and no longer
    }

    void theJobRunsOnAnotherThread()
    {
        const QThread* caller = QThread::currentThread();
        const QThread* ran = zop::runResponsive([] { return QThread::currentThread(); });
        QVERIFY(ran != caller);
        int calls = 0;
        zop::runResponsive([&] { ++calls; });
        QCOMPARE(calls, 1);
    }

    void anExceptionReachesTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 zop::runResponsive([]() -> int { throw std::runtime_error("falhou"); }));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Off the application's thread there is no window to keep alive.
    void offTheApplicationThreadItJustRuns()
    {
        std::thread::id ranOn;
        std::thread::id caller;
        std::thread worker([&] {
            caller = std::this_thread::get_id();
            zop::runResponsive([&] { ranOn = std::this_thread::get_id(); });
        });
        worker.join();
        QCOMPARE(ranOn, caller);
    }
};

#include "support/testmain.h"
QTEST_MAIN(TestResponsive)
#include "tst_responsive.moc"
