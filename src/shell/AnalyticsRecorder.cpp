/*
 * Queues the analytics events the game logs, in arrival order, until Take() hands the batch over
 * and leaves the list empty for the next one.
 */
#include "shell/AnalyticsRecorder.h"

#include <utility>

#include "core/AnalyticsEventer.h"

namespace stratum {

std::vector<AnalyticsRecorder::Event> AnalyticsRecorder::Take() {
    return std::exchange(events_, {});
}

void AnalyticsRecorder::Awake() {
    Lumra::AnalyticsEventer::SetService(this);
}

void AnalyticsRecorder::AddLogLocal(std::string_view eventName,
                                    const std::vector<Lumra::AnalyticsEventer_Parameter>& parameters) {
    events_.push_back({std::string(eventName), parameters});
}

}  // namespace stratum
