#include "responsive.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

namespace zop::detail {

namespace {

class BusyCursor {
public:
    BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};

} // namespace

void runResponsiveJob(const std::function<void()>& job)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        job();
        return;
    }
    std::exception_ptr failure;
    std::atomic<bool> finished = false;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    worker->setObjectName(QStringLiteral("responsive job"));
    {
        BusyCursor busy;
        worker->start();
        // Again when something else ended the loop (the application quitting).
        while (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zop::detail
