/*
 * Sends a one-time event through Analytics and records it in the settings store.
 */
#include "services/EventOnAwake.h"

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "services/Analytics.h"

namespace Lumra {

void EventOnAwake::Awake() {
    if (!oneshotEvent) return;
    engine::SettingsStore& store = engine::World::Current().store();
    const std::string key = prefixKey + eventName;
    if (store.HasKey(key)) return;
    Analytics* analytics = Analytics::Instance();
    // Without an Analytics object no mark is written, so a later start tries again.
    if (!analytics) return;
    analytics->AddLog(AnalitycsEvent(eventName));
    store.SetInt(key, 1);
}

}  // namespace Lumra
