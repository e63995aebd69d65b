// The analytics service's scene object: it checks the service client's
// dependencies on its first frame, initialises the service when they are
// available, and forwards events. The check completes on the client's
// worker thread; InitializeService and the OnAnalyticsInit subscribers run
// there and touch no scene object (only this object's atomics and the
// thread-safe client).
#pragma once

#include <atomic>
#include <optional>

#include "clients/AnalyticsClient.h"
#include "engine/scene/Component.h"
#include "services/AnalitycsEvent.h"
#include "services/AnalyticsInitEvent.h"

namespace Lumra {

class Analytics : public engine::Component {
public:
    using DependencyStatus = stratum::AnalyticsClient::DependencyStatus;
    // The session timeout the service is given.
    static constexpr std::chrono::minutes SessionTimeout{30};

    // Designer settings.
    bool dntDestroyOnLoad = false;
    // Debug lines, and the crash reporter's test mode. Set before start-up;
    // read from the worker thread.
    bool debug = false;

    // The service client, owned by the shell; must outlive this object.
    stratum::AnalyticsClient* client = nullptr;

    static Analytics* Instance();
    // Fired once, on the worker thread, when the service is initialised.
    static AnalyticsInitEvent& OnAnalyticsInit();

    bool ServiceInitialized() const { return serviceInitialized_; }
    // The dependency check's result; nothing until it completes.
    std::optional<DependencyStatus> DependencyResult() const;

    int ExecutionOrder() const override { return -900; }
    void Awake() override;
    void Start() override;
    // Waits for a check in progress, so it never finds this object gone.
    void OnDestroy() override;

    void AddLog(const AnalitycsEvent& event);
    // Worker thread.
    void InitializeService();

    // The running platform's name, as the sign-up-method property takes it.
    static const char* PlatformName();

private:
    void OnDependencyCheck(DependencyStatus status);

    std::atomic<bool> serviceInitialized_{false};
    std::atomic<int> dependencyResult_{-1};
    bool duplicate_ = false;
};

}  // namespace Lumra
