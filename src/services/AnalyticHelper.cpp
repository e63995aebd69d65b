/*
 * Passes a bare event name to AnalyticsEventer, which adds no parameters.
 */
#include "services/AnalyticHelper.h"

#include "services/AnalyticsEventer.h"

namespace Lumra {

void AnalyticHelper::AddLog(std::string_view name) {
    AnalyticsEventer::AddLog(name);
}

}  // namespace Lumra
