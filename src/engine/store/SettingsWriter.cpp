// The settings writer thread: hand-over queue, merge by key, retries and
// bounded durable flushes.
#include "engine/store/SettingsWriter.h"

#include <chrono>
#include <string_view>
#include <utility>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the destructor waits for the last durable write, real seconds.
constexpr double FinalFlushSeconds = 3.0;

}  // namespace

// The thread starts last, once the members Run reads are set, which is also why failing_ can be
// written here without the lock. Without a backend, the problem shows before the first attempt.
SettingsWriter::SettingsWriter(std::unique_ptr<SettingsBackend> backend, Reopen reopen)
    : backend_(std::move(backend)), reopen_(std::move(reopen)) {
    if (!backend_) {
        failing_ = true;
        problem_ = "the settings file cannot be opened for writing";
    }
    thread_ = std::thread([this] { Run(); });
}

// Flush waits a bounded time, then stop_ ends the loop. Run looks at stop_ only when no durable
// request is open, so the final flush gets its attempt.
SettingsWriter::~SettingsWriter() {
    Flush(FinalFlushSeconds);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SettingsWriter::Submit(Changes changes) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(changes));
    }
    wake_.notify_one();
}

// A call takes the next ticket and waits for a pass that covers it. If ticket 1 times out while
// its pass runs, ticket 2 is not satisfied when that pass sets durableDone_ to 1; Run sees 2 > 1
// and makes another. A timeout cancels nothing: the pass goes on, and a later success clears
// failing_.
bool SettingsWriter::Flush(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++durableAsked_;
    wake_.notify_one();
    const bool finished = done_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                         [&] { return durableDone_ >= ticket; });
    if (!finished) {
        failing_ = true;
        problem_ = "the disk did not finish the save in time";
        return false;
    }
    return durableOk_;
}

bool SettingsWriter::WaitWritten(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    const uint64_t start = passes_;
    // An old failure does not end the wait; a pass has to finish after the call and leave failing_
    // set.
    done_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        return (queue_.empty() && !holding_) || (failing_ && passes_ > start);
    });
    return queue_.empty() && !holding_;
}

bool SettingsWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || holding_;
}

bool SettingsWriter::Failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

std::string SettingsWriter::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

// Same order as a batch: clear, deletes, writes. With a=1 held, a hand-over that deletes a leaves
// it as nullopt, and a later a=2 replaces that, so one entry per key remains. clearAll_ stays set
// until a write succeeds.
void SettingsWriter::Merge(Changes changes) {
    if (changes.clearAll) {
        clearAll_ = true;
        held_.clear();
    }
    for (std::string& key : changes.deletes) held_.insert_or_assign(std::move(key), std::nullopt);
    for (auto& [key, value] : changes.writes) held_.insert_or_assign(std::move(key), std::move(value));
}

bool SettingsWriter::WriteDirect(const Changes& changes, bool durable, std::string& problem) {
    SettingsBatch batch;
    batch.clearAll = changes.clearAll;
    batch.deletes.assign(changes.deletes.begin(), changes.deletes.end());
    batch.writes.reserve(changes.writes.size());
    for (const auto& [key, value] : changes.writes) batch.writes.emplace_back(key, &value);
    return WriteBatch(batch, durable, problem);
}

bool SettingsWriter::WriteBatch(const SettingsBatch& batch, bool durable, std::string& problem) {
    // Reopening is part of a write attempt on the writer thread, so the retry pace in Run applies
    // to it.
    if (!backend_ && reopen_) backend_ = reopen_();
    if (!backend_) {
        problem = "the settings file cannot be opened for writing";
        return false;
    }
    if (batch.Empty() && !durable) return true;
    if (backend_->Write(batch, durable)) return true;
    problem = backend_->LastError();
    if (problem.empty()) problem = "the settings file cannot be written";
    return false;
}

bool SettingsWriter::Write(bool durable, std::string& problem) {
    SettingsBatch batch;
    batch.clearAll = clearAll_;
    for (const auto& [key, value] : held_) {
        if (value) {
            batch.writes.emplace_back(key, &*value);
        } else {
            batch.deletes.emplace_back(key);
        }
    }
    return WriteBatch(batch, durable, problem);
}

// The lock is released around disk work. backend_, held_ and clearAll_ belong to this thread, so
// the main thread can submit during a slow write.
void SettingsWriter::Run() {
    std::unique_lock lock(mutex_);
    SteadyClock::time_point nextTry = SteadyClock::now();
    while (true) {
        const bool durable = durableAsked_ > durableDone_;
        if (!durable) {
            if (stop_) break;
            if (queue_.empty() && !holding_) {
                wake_.wait(lock);
                continue;
            }
            // After a failure the next try waits, so a broken disk is not
            // hammered every frame; a durable flush does not wait.
            if (failing_ && SteadyClock::now() < nextTry) {
                wake_.wait_until(lock, nextTry);
                continue;
            }
        }
        // Read under the same lock that empties the queue, so this pass covers everything
        // submitted before the ticket was taken.
        const uint64_t ticket = durableAsked_;
        std::vector<Changes> taken = std::move(queue_);
        queue_.clear();
        // Set before unlocking, or Pending would report nothing to write while the changes are in
        // flight. After a failure it stays set, which brings the loop back for a retry.
        holding_ = true;
        lock.unlock();

        std::string problem;
        bool ok;
        if (taken.size() == 1 && held_.empty() && !clearAll_) {
            // The common pass: one hand-over and nothing left from a failed
            // one. It goes to the backend as it came, in its own order, which
            // is what merging would give; only a failure keeps it for later.
            ok = WriteDirect(taken.front(), durable, problem);
            if (!ok) Merge(std::move(taken.front()));
        } else {
            for (Changes& changes : taken) Merge(std::move(changes));
            ok = Write(durable, problem);
        }
        if (ok) {
            clearAll_ = false;
            held_.clear();
        }

        lock.lock();
        if (ok) {
            holding_ = false;
            failing_ = false;
            problem_.clear();
        } else {
            failing_ = true;
            problem_ = std::move(problem);
            nextTry = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(RetrySeconds));
        }
        ++passes_;
        if (durable) {
            // Advanced on failure too: the waiting Flush gets its answer from durableOk_, and the
            // loop returns to paced retries instead of repeating durable attempts without a pause.
            durableDone_ = ticket;
            durableOk_ = ok;
        }
        done_.notify_all();
        if (durable && ok && backend_) {
            // Waiters were notified above; upkeep runs unlocked so they can wake and Submit is not
            // held up.
            lock.unlock();
            backend_->Tidy();
            lock.lock();
        }
    }
}

}  // namespace engine
