#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zop {

// Jobs that wait on the network, started at once, each on a thread of its
// own, under one bound for them all. What each ends with is handed to the
// creating thread (the window's) as it comes; a job still running when the
// bound passes is told to stop (its cancel flag) and reported as given up,
// and what it returns later is dropped. Destroying the batch gives up every
// job still running and hands over nothing more. A job must not touch
// widgets or the data module.
class JobBatch {
public:
    using Job = std::function<void(const std::atomic<bool>& cancel)>;
    // `ended(index, givenUp)` runs on the creating thread, once per job.
    JobBatch(std::vector<Job> jobs, int boundMs, std::function<void(std::size_t index, bool givenUp)> ended);
    ~JobBatch();
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    bool running() const;
    // Returns once every job was handed over; meanwhile the creating thread
    // processes its events but user input, under a busy cursor.
    void waitUntilEnded();

private:
    struct Shared;
    class Receiver;
    void end(std::size_t index, bool givenUp);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Receiver> receiver_;
    std::function<void(std::size_t, bool)> ended_;
    std::vector<bool> handedOver_;
    std::size_t left_;
};

// A batch whose jobs return a value: `done(index, result)` gets each on the
// creating thread, or `givenUp(index)`'s result for a job given up.
template <class Result>
class BoundedJobs {
public:
    using Job = std::function<Result(const std::atomic<bool>& cancel)>;
    BoundedJobs(std::vector<Job> jobs, int boundMs, std::function<Result(std::size_t)> givenUp,
                std::function<void(std::size_t, Result)> done)
        : results_(std::make_shared<Results>(jobs.size()))
    {
        std::vector<JobBatch::Job> plain;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            plain.push_back([results = results_, i, job = std::move(jobs[i])](const std::atomic<bool>& cancel) {
                Result r = job(cancel);
                std::lock_guard lock(results->mutex);
                results->values[i].emplace(std::move(r));
            });
        batch_ = std::make_unique<JobBatch>(
            std::move(plain), boundMs,
            [results = results_, givenUp = std::move(givenUp), done = std::move(done)](std::size_t i, bool gaveUp) {
                std::optional<Result> r;
                if (!gaveUp) {
                    std::lock_guard lock(results->mutex);
                    r = std::move(results->values[i]);
                }
                done(i, r ? std::move(*r) : givenUp(i));
            });
    }

    bool running() const { return batch_->running(); }
    void waitUntilEnded() { batch_->waitUntilEnded(); }

private:
    struct Results {
        explicit Results(std::size_t n) : values(n) {}
        std::mutex mutex;
        std::vector<std::optional<Result>> values;
    };
    std::shared_ptr<Results> results_;
    std::unique_ptr<JobBatch> batch_;
};

} // namespace zop
