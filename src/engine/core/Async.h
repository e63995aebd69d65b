// Work that may run beside the main thread. Every desktop build has threads;
// a browser page has them only when it is served cross-origin isolated and
// built for it, so elsewhere on the web the same work runs on the main
// thread, when its result is first asked for. Callers see one interface.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

// `work()` on a thread of its own where there are threads; otherwise it runs
// on the caller's thread at the future's first get() or wait(). A deferred
// future never reports ready to wait_for: poll with Ready().
template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> Async(Work&& work) {
    return std::async(HasThreads ? std::launch::async : std::launch::deferred, std::forward<Work>(work));
}

// Whether `future` has its value, or would compute it at once when asked
// (deferred work is done on the first get()).
template <class T>
bool Ready(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}
template <class T>
bool Ready(const std::shared_future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace engine
