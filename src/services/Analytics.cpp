/*
 * Keeps the current Analytics object and the init notification as file-level state, and drives
 * start-up in steps: Awake claims the instance, Start asks the client for its dependency check,
 * and OnDependencyCheck stores the result and initialises the service if it can. Events take a
 * separate path, from AddLog straight to the client.
 */
#include "services/Analytics.h"

#include "engine/log/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace Lumra {
namespace {

constexpr std::string_view kTag = "analytics";

engine::Ref<Analytics> instance;
AnalyticsInitEvent onAnalyticsInit;

// Runs at static initialisation; the comma expression only supplies a value for the constant. On a
// world reset both statics are emptied, so no instance or subscriber carries over into the next
// world.
const bool resetSubscribed = (engine::World::OnReset().Subscribe([] {
                                  instance.Reset();
                                  onAnalyticsInit.Clear();
                              }),
                              true);

}  // namespace

Analytics* Analytics::Instance() {
    return instance.Get();
}

AnalyticsInitEvent& Analytics::OnAnalyticsInit() {
    return onAnalyticsInit;
}

const char* Analytics::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "OSXPlayer";
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "LinuxPlayer";
#endif
}

// -1 marks a check that has not completed, so this relies on status values not being negative. The
// atomic is read once, so the test and the cast see the same value.
std::optional<Analytics::DependencyStatus> Analytics::DependencyResult() const {
    const int result = dependencyResult_;
    if (result < 0) return std::nullopt;
    return static_cast<DependencyStatus>(result);
}

void Analytics::Awake() {
    if (dntDestroyOnLoad) {
        engine::DontDestroyOnLoad(gameObject());
        if (instance && instance.Get() != this) {
            // Start tests this flag, so the rejected object never begins a second dependency check
            // even if Start still runs on it.
            duplicate_ = true;
            engine::Destroy(gameObject());
            return;
        }
    }
    // With dntDestroyOnLoad off there is no duplicate test: the latest object to wake becomes the
    // instance.
    instance = this;
}

void Analytics::Start() {
    if (duplicate_) return;
    if (!client) {
        engine::Log::Error(kTag, "no analytics client: events are dropped");
        return;
    }
    // `this` stays valid: OnDestroy waits for the check.
    client->CheckAndFixDependenciesAsync([this](DependencyStatus status) { OnDependencyCheck(status); });
}

void Analytics::OnDestroy() {
    if (client) client->WaitForDependencyCheck();
}

void Analytics::OnDependencyCheck(DependencyStatus status) {
    // Stored before InitializeService, so an init subscriber can already read DependencyResult.
    dependencyResult_ = static_cast<int>(status);
    if (status == DependencyStatus::Available) {
        InitializeService();
    } else {
        engine::Log::Error(kTag, "Could not resolve all analytics dependencies: {}",
                           stratum::AnalyticsClient::StatusName(status));
    }
}

void Analytics::InitializeService() {
    if (debug) engine::Log::Info(kTag, "Enabling data collection.");
    client->SetAnalyticsCollectionEnabled(true);
    if (debug) engine::Log::Info(kTag, "Set user properties.");
    client->SetUserProperty(stratum::AnalyticsClient::UserPropertySignUpMethod, PlatformName());
    client->SetSessionTimeoutDuration(SessionTimeout);
    // Set before the notification, so subscribers find ServiceInitialized true.
    serviceInitialized_ = true;
    onAnalyticsInit.Invoke();
}

// Does not consult serviceInitialized_: with a client set, the event is handed over whatever the
// state of the check.
void Analytics::AddLog(const AnalitycsEvent& event) {
    if (debug) engine::Log::Info(kTag, "Logging a {} event.", event.eventName);
    if (!client) return;
    if (event.GetParameters().empty()) client->LogEvent(event.eventName);
    else client->LogEvent(event.eventName, event.GetParameters());
}

}  // namespace Lumra
