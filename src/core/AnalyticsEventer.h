// The analytics entry point game logic calls. Events go to the analytics
// service object while one is registered and alive; otherwise they are
// dropped silently.
#pragma once

#include <string_view>
#include <vector>

#include "core/AnalyticsEventer_Parameter.h"

namespace Lumra {

class IAnalytics;

class AnalyticsEventer {
public:
    AnalyticsEventer() = delete;

    // Sends `eventName` with `parameters` (all values as text; may be empty).
    static void AddLog(std::string_view eventName,
                       const std::vector<AnalyticsEventer_Parameter>& parameters = {});

    // The service object that receives events, or nullptr for none. Held
    // weakly: a destroyed service counts as none. Cleared when a World is
    // torn down.
    static void SetService(IAnalytics* service);
    static bool HasService();
};

}  // namespace Lumra
