// The analytics entry point game logic calls. Events go to the Analytics
// scene object while one exists; otherwise they are dropped silently.
#pragma once

#include <string_view>
#include <vector>

#include "services/AnalyticsEventer_Parameter.h"

namespace Lumra {

class AnalyticsEventer {
public:
    AnalyticsEventer() = delete;

    // Sends `eventName` with `parameters` (all values as text; may be empty).
    static void AddLog(std::string_view eventName,
                       const std::vector<AnalyticsEventer_Parameter>& parameters = {});
};

}  // namespace Lumra
