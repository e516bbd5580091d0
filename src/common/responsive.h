#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zop {

namespace detail {
void runResponsiveJob(const std::function<void()>& job);
}

// Runs a blocking job (a network exchange) on a worker thread while the
// calling thread goes on processing its events except user input, under a
// busy cursor: windows repaint and timers tick, but no click or key starts
// another action meanwhile (they wait until the job is over). Returns the
// job's result once it has finished; an exception it throws is thrown again
// here. Off the application's thread, or without an application, the job
// simply runs where it is called. The job must not touch widgets or the
// data module: it runs on another thread.
template <typename Job>
auto runResponsive(Job&& job) -> std::invoke_result_t<Job&>
{
    using Result = std::invoke_result_t<Job&>;
    if constexpr (std::is_void_v<Result>) {
        detail::runResponsiveJob(job);
    } else {
        std::optional<Result> result;
        detail::runResponsiveJob([&] { result.emplace(job()); });
        return std::move(*result);
    }
}

} // namespace zop
