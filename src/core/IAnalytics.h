// What AnalyticsEventer hands its events to: the analytics service object.
#pragma once

#include <string_view>
#include <vector>

#include "core/AnalyticsEventer_Parameter.h"
#include "engine/scene/Component.h"

namespace Lumra {

// A scene component that owns the analytics service client. It registers
// itself with AnalyticsEventer::SetService when it starts; it is dropped
// from there automatically when its object is destroyed.
class IAnalytics : public engine::Component {
public:
    // One event, parameters in the caller's order (possibly none). Main thread.
    virtual void AddLogLocal(std::string_view eventName,
                             const std::vector<AnalyticsEventer_Parameter>& parameters) = 0;
};

}  // namespace Lumra
