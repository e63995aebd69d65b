/*
 * Works out how many bombs the reward is worth, sets them off in the level and hides the window.
 */
#include "screens/BombsWindow.h"

#include <algorithm>
#include <limits>

#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

namespace stratum {

int BombsWindow::CountBombs() const {
    // In 64 bits: designer values times a worker count must not wrap.
    const long long count = static_cast<long long>(startNumberExplodingBombs) +
                            static_cast<long long>(diggerNumberExplodingBombs) * UpgradeManager::CountWorkers();
    // Clamped before the narrowing cast, so the result fits an int and is never negative. With the
    // default fields and 3 workers it is 10 + 7 * 3 = 31.
    return static_cast<int>(std::clamp<long long>(count, 0, std::numeric_limits<int>::max()));
}

void BombsWindow::Explosion() {
    if (LevelGenerator::HasInstance()) LevelGenerator::Instance().ExplosionBombs(CountBombs());
    else engine::Log::Warning("screens", "no level: the bombs have nothing to destroy");
    Korvel::UI::UIManager::HideWindow(gameObject());
}

}  // namespace stratum
