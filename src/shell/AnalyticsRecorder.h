// The analytics service for headless runs until the real client lands:
// records every event the game sends, so the driver can report them.
#pragma once

#include <string>
#include <vector>

#include "core/IAnalytics.h"

namespace stratum {

class AnalyticsRecorder : public Lumra::IAnalytics {
public:
    struct Event {
        std::string name;
        std::vector<Lumra::AnalyticsEventer_Parameter> parameters;
    };

    // The events since the last call, oldest first.
    std::vector<Event> Take();

    // Registers as the service at once, so events sent during start-up count.
    void Awake() override;
    void AddLogLocal(std::string_view eventName,
                     const std::vector<Lumra::AnalyticsEventer_Parameter>& parameters) override;

private:
    std::vector<Event> events_;
};

}  // namespace stratum
