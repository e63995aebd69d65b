// Starts the crash-report service once analytics is up. In debug mode it
// raises a test error at start and then every delayBetweenExceptions real
// seconds, so the reporting path can be seen working; each is caught at the
// boundary that delivered it (the init notification, or this frame's
// Update) and play goes on.
#pragma once

#include <atomic>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Lumra {

class CrashReporter : public engine::Component {
public:
    static constexpr const char* TestErrorText = "Test exception please ignore!";

    int delayBetweenExceptions = 60;  // real seconds
    float currentTimer = 0.0f;        // real seconds

    bool IsInit() const { return isInit_; }
    bool Debug() const { return debug_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Runs on the analytics worker thread; touches only the atomics.
    void Init();

private:
    std::atomic<bool> isInit_{false};
    std::atomic<bool> debug_{false};
    engine::EventToken subscription_ = 0;
};

}  // namespace Lumra
