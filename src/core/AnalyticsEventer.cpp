// The analytics entry point: forwards to the registered service object.
#include "core/AnalyticsEventer.h"

#include "core/IAnalytics.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace Lumra {
namespace {

// Holds one class-wide weak reference that SetService replaces and AddLog resolves afresh for each
// event, so events stop by themselves once the service is destroyed.
engine::Ref<IAnalytics> service;

// The comma expression subscribes first and then yields true, which makes the registration part of
// static initialization.
const bool resetSubscribed = (engine::World::OnReset().Subscribe([] { service.Reset(); }), true);

}  // namespace

void AnalyticsEventer::AddLog(std::string_view eventName,
                              const std::vector<AnalyticsEventer_Parameter>& parameters) {
    if (IAnalytics* target = service.Get()) target->AddLogLocal(eventName, parameters);
}

void AnalyticsEventer::SetService(IAnalytics* target) {
    service = target;
}

bool AnalyticsEventer::HasService() {
    return static_cast<bool>(service);
}

}  // namespace Lumra
