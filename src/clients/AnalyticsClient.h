// The analytics service client, a stand-in for the outside SDK: it checks
// its dependencies on a worker thread, takes the collection switch, user
// properties and the session timeout, and sends each event with its typed
// parameters into the outbox. The shell owns it; it outlives every World.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "clients/SqliteOutbox.h"

namespace stratum {

class AnalyticsClient {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing };
    static std::string_view StatusName(DependencyStatus status);

    // One typed parameter of an event.
    struct Parameter {
        std::string name;
        std::variant<std::string, int64_t, double> value;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    // The standard user property that names how the player signed up.
    static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

    // `outbox` must outlive the client.
    explicit AnalyticsClient(SqliteOutbox& outbox);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // What the next dependency check reports, and how long it takes (real
    // time on the worker). Available at once unless set.
    void SetDependencyResult(DependencyStatus status, std::chrono::milliseconds delay = {});
    // Starts the check; `done` runs on the worker thread when it completes.
    // A check still running is waited for first.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Blocks until a running check (and its `done`) has finished.
    void WaitForDependencyCheck();

    // Thread-safe.
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout);
    bool CollectionEnabled() const;
    std::map<std::string, std::string> UserProperties() const;
    std::chrono::milliseconds SessionTimeout() const;

    // Sends one event: appended to the outbox at once, before or after
    // initialisation. False when the write failed (the outbox logs it).
    bool LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
    // Sends the event unless one was sent under `key` before (across runs):
    // the key is kept with the event, in one write.
    SqliteOutbox::Once LogEventOnce(std::string_view key, std::string_view name,
                                    const std::vector<Parameter>& parameters);

    SqliteOutbox& Outbox() { return outbox_; }

    // Also hands every event, as it is sent, to `listener` (on the sending
    // thread); empty for none.
    using Listener = std::function<void(std::string_view name, const std::vector<Parameter>& parameters)>;
    void SetListener(Listener listener);

    // The parameters as the outbox keeps them: a JSON array of name/value.
    static std::string ParametersJson(const std::vector<Parameter>& parameters);
    // Now, UTC, ISO 8601 with milliseconds.
    static std::string NowIso8601();

private:
    // Hands a sent event to the listener, if any.
    void Notify(std::string_view name, const std::vector<Parameter>& parameters);

    SqliteOutbox& outbox_;
    mutable std::mutex mutex_;
    std::thread worker_;
    std::mutex workerMutex_;
    DependencyStatus nextStatus_ = DependencyStatus::Available;
    std::chrono::milliseconds checkDelay_{0};
    bool collectionEnabled_ = false;
    std::map<std::string, std::string> userProperties_;
    std::chrono::milliseconds sessionTimeout_{30 * 60 * 1000};
    Listener listener_;
};

}  // namespace stratum
