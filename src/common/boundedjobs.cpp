#include "boundedjobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace zop {

struct JobBatch::Shared {
    explicit Shared(std::size_t n) : cancel(n) {}
    std::vector<std::atomic<bool>> cancel;
};

// Lives on the creating thread: what the jobs' threads and the bound hand
// over reaches it there, and nothing does once it is gone.
class JobBatch::Receiver : public QObject {};

JobBatch::JobBatch(std::vector<Job> jobs, int boundMs, std::function<void(std::size_t, bool)> ended)
    : shared_(std::make_shared<Shared>(jobs.size())),
      receiver_(std::make_unique<Receiver>()),
      ended_(std::move(ended)),
      handedOver_(jobs.size(), false),
      left_(jobs.size())
{
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        QThread* thread = QThread::create([shared = shared_, i, job = std::move(jobs[i])] { job(shared->cancel[i]); });
        thread->setObjectName(QStringLiteral("bounded job"));
        QObject::connect(thread, &QThread::finished, receiver_.get(), [this, i] { end(i, false); });
        // The thread object outlives the batch when its job is slow to stop.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }
    if (left_ > 0)
        QTimer::singleShot(boundMs, receiver_.get(), [this] {
            for (std::size_t i = 0; i < handedOver_.size(); ++i)
                if (!handedOver_[i]) {
                    shared_->cancel[i] = true;
                    end(i, true);
                }
        });
}

JobBatch::~JobBatch()
{
    for (auto& c : shared_->cancel)
        c = true;
}

bool JobBatch::running() const
{
    return left_ > 0;
}

void JobBatch::end(std::size_t index, bool givenUp)
{
    if (handedOver_[index])
        return;
    handedOver_[index] = true;
    --left_;
    ended_(index, givenUp);
}

void JobBatch::waitUntilEnded()
{
    if (!running())
        return;
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    while (running())
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zop
