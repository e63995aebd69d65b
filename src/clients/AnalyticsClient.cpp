/*
 * Writes each event to the SqliteOutbox as a timestamp, a name and a JSON text of its parameters,
 * then passes it to an optional listener on the same thread. Separately it plays a dependency
 * check that reports a preset status from a worker thread. mutex_ guards the settings and the
 * listener and is held just long enough to copy or set them; workerMutex_ guards the thread handle
 * and stays held while a check is joined.
 */
#include "clients/AnalyticsClient.h"

#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "clients/SqliteOutbox.h"
#include "engine/core/Async.h"

namespace stratum {

std::string_view AnalyticsClient::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    }
    return "Unknown";
}

AnalyticsClient::AnalyticsClient(SqliteOutbox& outbox) : outbox_(outbox) {}

AnalyticsClient::~AnalyticsClient() {
    // Destroying a std::thread that is still joinable ends the process, so the worker is joined
    // first.
    WaitForDependencyCheck();
}

void AnalyticsClient::SetDependencyResult(DependencyStatus status, std::chrono::milliseconds delay) {
    const std::lock_guard lock(mutex_);
    nextStatus_ = status;
    checkDelay_ = delay;
}

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Held through the join below, so starts and waits from several threads take turns. `done`
    // must therefore not call this method or WaitForDependencyCheck: the worker would be waiting
    // for itself.
    const std::lock_guard workerLock(workerMutex_);
    if (worker_.joinable()) worker_.join();
    DependencyStatus status;
    std::chrono::milliseconds delay;
    {
        const std::lock_guard lock(mutex_);
        // Copied at the start, so a SetDependencyResult during the check affects the next one.
        status = nextStatus_;
        delay = checkDelay_;
    }
    if constexpr (!engine::HasThreads) {
        // A page without threads answers at once: its only thread would
        // otherwise sleep through the delay.
        if (done) done(status);
        return;
    }
    // The lambda captures copies and not `this`, so the worker needs no lock.
    worker_ = std::thread([status, delay, done = std::move(done)] {
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        if (done) done(status);
    });
}

void AnalyticsClient::WaitForDependencyCheck() {
    const std::lock_guard workerLock(workerMutex_);
    if (worker_.joinable()) worker_.join();
}

void AnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    const std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void AnalyticsClient::SetUserProperty(std::string_view name, std::string_view value) {
    const std::lock_guard lock(mutex_);
    userProperties_[std::string(name)] = std::string(value);
}

void AnalyticsClient::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    const std::lock_guard lock(mutex_);
    sessionTimeout_ = timeout;
}

bool AnalyticsClient::CollectionEnabled() const {
    const std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

std::map<std::string, std::string> AnalyticsClient::UserProperties() const {
    // Returns a copy, which the caller can read after the lock is gone.
    const std::lock_guard lock(mutex_);
    return userProperties_;
}

std::chrono::milliseconds AnalyticsClient::SessionTimeout() const {
    const std::lock_guard lock(mutex_);
    return sessionTimeout_;
}

bool AnalyticsClient::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    const bool kept = outbox_.Append(NowIso8601(), name, ParametersJson(parameters));
    // The listener hears the event even when the outbox could not keep it; the return value alone
    // tells of the failure.
    Notify(name, parameters);
    return kept;
}

SqliteOutbox::Once AnalyticsClient::LogEventOnce(std::string_view key, std::string_view name,
                                                 const std::vector<Parameter>& parameters) {
    const SqliteOutbox::Once once = outbox_.AppendOnce(key, NowIso8601(), name, ParametersJson(parameters));
    // A repeated key or a failed write stays silent here, so a retry under the same key reaches
    // the listener once, when it is stored.
    if (once == SqliteOutbox::Once::Appended) Notify(name, parameters);
    return once;
}

void AnalyticsClient::Notify(std::string_view name, const std::vector<Parameter>& parameters) {
    Listener listener;
    {
        const std::lock_guard lock(mutex_);
        // Copied so that the call happens outside the lock: a listener may then use the setters or
        // SetListener without deadlock. One just replaced on another thread may still get a last
        // event.
        listener = listener_;
    }
    if (listener) listener(name, parameters);
}

void AnalyticsClient::SetListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

std::string AnalyticsClient::ParametersJson(const std::vector<Parameter>& parameters) {
    nlohmann::json array = nlohmann::json::array();
    for (const Parameter& p : parameters) {
        nlohmann::json value;
        // The held type decides the JSON type: the integer 3 is written as 3, the double as 3.0,
        // the string as "3".
        std::visit([&value](const auto& v) { value = v; }, p.value);
        // One object per parameter keeps their order and repeated names, which a single object
        // keyed by name would lose.
        array.push_back({{"name", p.name}, {"value", std::move(value)}});
    }
    // Text from the game or the designer may not be UTF-8.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsClient::NowIso8601() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: 1700000000123 ms gives 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
}

}  // namespace stratum
