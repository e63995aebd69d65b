/*
 * Builds an AnalitycsEvent from a name and text pairs and hands it to the current Analytics
 * object, then in debug mode logs the same content as one multi-line entry.
 */
#include "services/AnalyticsEventer.h"

#include "engine/log/Log.h"
#include "services/Analytics.h"

namespace Lumra {

void AnalyticsEventer::AddLog(std::string_view eventName, const std::vector<AnalyticsEventer_Parameter>& parameters) {
    Analytics* analytics = Analytics::Instance();
    if (!analytics) return;
    AnalitycsEvent event{std::string(eventName)};
    for (const AnalyticsEventer_Parameter& p : parameters) event.AddParameter({p.parameterName, p.parameterValue});
    analytics->AddLog(event);
    if (analytics->debug) {
        std::string entry = "EventName = <color=white>" + std::string(eventName) + "</color>";
        for (const AnalyticsEventer_Parameter& p : parameters) entry += "\n" + p.ToString();
        // The entry goes in as an argument, so braces in a name or value are not read as format
        // fields.
        engine::Log::Info("analytics", "{}", entry);
    }
}

}  // namespace Lumra
