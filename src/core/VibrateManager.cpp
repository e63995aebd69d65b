// The haptics entry points: each forwards to the scene's VibrateManager.
#include "core/VibrateManager.h"

#include "engine/scene/World.h"

namespace Korvel::Vibrate {

// Routes the static haptics calls through Live(), which gives the scene's manager or nullptr, so a
// call without a manager does nothing. The three pattern calls also need isVibrate on.
// ChangeVibrate skips that test, or the switch could not be turned back on once it is off.
VibrateManager* VibrateManager::Live() {
    if (HasInstance()) return &Instance();
    // Search before Instance(), which would make a host object when the scene holds no manager.
    if (!engine::World::HasCurrent() || !engine::FindObjectOfType<VibrateManager>()) return nullptr;
    return &Instance();
}

void VibrateManager::VibratePop() {
    VibrateManager* manager = Live();
    if (manager && manager->isVibrate) manager->VibratePopLocal();
}

void VibrateManager::VibratePeek() {
    VibrateManager* manager = Live();
    if (manager && manager->isVibrate) manager->VibratePeekLocal();
}

void VibrateManager::VibrateNope() {
    VibrateManager* manager = Live();
    if (manager && manager->isVibrate) manager->VibrateNopeLocal();
}

bool VibrateManager::IsVibrate() {
    VibrateManager* manager = Live();
    return manager && manager->isVibrate;
}

void VibrateManager::ChangeVibrate() {
    if (VibrateManager* manager = Live()) manager->ChangeVibrateLocal();
}

void VibrateManager::VibratePopLocal() {}
void VibrateManager::VibratePeekLocal() {}
void VibrateManager::VibrateNopeLocal() {}
void VibrateManager::ChangeVibrateLocal() {}

}  // namespace Korvel::Vibrate
