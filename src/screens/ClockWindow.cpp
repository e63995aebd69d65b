/*
 * Pays out the clock reward: the offer button goes, the bonus time is added and the window hides.
 */
#include "screens/ClockWindow.h"

#include "economy/BonusesManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/UIManager.h"

namespace stratum {

void ClockWindow::GetBonus() {
    // Done before the manager check, so the offer goes either way.
    if (engine::GameObject* offer = buttonClock.Get()) offer->SetActive(false);
    if (BonusesManager::HasInstance()) BonusesManager::Instance().ButtonAddTimeBonusClock(secondsClock);
    else engine::Log::Warning("screens", "no bonuses manager: the clock bonus is lost");
    Korvel::UI::UIManager::HideWindow(gameObject());
}

}  // namespace stratum
