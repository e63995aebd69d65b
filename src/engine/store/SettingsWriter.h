// The settings store's writer thread: it owns the backend once the store has
// loaded from it and applies the changes the main thread hands over, so a
// slow, locked or failing disk never holds up a frame. Changes handed over
// merge by key (the last value wins, a delete is a change too), a failed
// write keeps them and retries after RetrySeconds, and a durable flush waits
// for its own outcome, bounded.
#pragma once

#include "engine/store/SettingsBackend.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SettingsWriter {
public:
    // Changes owned by value, as the main thread hands them over.
    struct Changes {
        bool clearAll = false;
        std::vector<std::string> deletes;
        std::vector<std::pair<std::string, SettingsValue>> writes;
    };
    // Opens a backend again after the store started without a usable one;
    // null while it still cannot.
    using Reopen = std::function<std::unique_ptr<SettingsBackend>()>;

    // Real seconds between two attempts after a failed write or open.
    static constexpr double RetrySeconds = 1.0;

    // `backend` may be null when `reopen` is given: the writer then keeps
    // every change and tries to open one every RetrySeconds.
    SettingsWriter(std::unique_ptr<SettingsBackend> backend, Reopen reopen);
    // Stops after one last durable attempt at what is pending.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Main thread: merges `changes` into what is pending and wakes the
    // thread. Costs a lock and the moves, never a disk call.
    void Submit(Changes changes);
    // Main thread: asks for everything pending to reach stable storage and
    // waits at most `timeoutSeconds` of real time. True only when it did.
    bool Flush(double timeoutSeconds);

    // Waits until everything handed over is written, or an attempt made
    // after this call failed, at most `timeoutSeconds`. True when written.
    bool WaitWritten(double timeoutSeconds);

    // Whether something handed over has not been written yet.
    bool Pending() const;
    // Whether the last attempt (write or open) failed, and why.
    bool Failing() const;
    std::string Problem() const;

private:
    void Run();
    // Thread only: `changes` applied over what the thread holds.
    void Merge(Changes changes);
    // Thread only: writes what it holds; false with `problem` set on failure.
    bool Write(bool durable, std::string& problem);
    // Thread only: writes one hand-over as it is, with nothing held.
    bool WriteDirect(const Changes& changes, bool durable, std::string& problem);
    // Thread only: opens the backend if need be and applies `batch`.
    bool WriteBatch(const SettingsBatch& batch, bool durable, std::string& problem);

    mutable std::mutex mutex_;
    std::condition_variable wake_;   // to the thread: work or stop
    std::condition_variable done_;   // to Flush: a durable pass ended
    // Thread only after construction.
    std::unique_ptr<SettingsBackend> backend_;
    Reopen reopen_;
    bool clearAll_ = false;
    std::map<std::string, std::optional<SettingsValue>, std::less<>> held_;  // nullopt: delete

    // Shared, under the lock.
    std::vector<Changes> queue_;
    bool holding_ = false;  // the thread holds changes not yet written
    uint64_t passes_ = 0;   // write attempts made
    bool stop_ = false;
    uint64_t durableAsked_ = 0;  // tickets of Flush calls
    uint64_t durableDone_ = 0;   // the last ticket a durable pass finished
    bool durableOk_ = true;      // that pass's outcome
    bool failing_ = false;
    std::string problem_;
    std::thread thread_;
};

}  // namespace engine
