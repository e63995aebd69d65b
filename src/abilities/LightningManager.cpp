/*
 * Turns taps into lightning strikes while the lightning bonus runs. The state shared between the
 * handlers is targetCell: AcquireTarget picks a free cell of the top row and claims it among the
 * generator's digging cells, Tap digs at it and picks another once it is gone, and BonusEnd gives
 * up the claim and deals a last full blow. A level update drops the target through DropTarget.
 */
#include "abilities/LightningManager.h"

#include <vector>

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"

namespace stratum {

void LightningManager::Start() {
    const engine::Ref<LightningManager> self = this;
    if (TapInput* tap = tapInput.Get()) {
        tap->OnTap().Subscribe([self] {
            if (self) self->Tap();
        });
        // Runs on every tap, bonus or not, so any tap puts the hand away.
        tap->OnTap().Subscribe([self] {
            if (self)
                if (engine::GameObject* hand = self->lightHand.Get()) hand->SetActive(false);
        });
    }
    if (BonusesManager* bonuses = bonusesManager.Get()) {
        bonuses->bonusLightning.OnStart().Subscribe([self] {
            if (self) self->BonusStart();
        });
        bonuses->bonusLightning.OnFinish().Subscribe([self] {
            if (self) self->BonusEnd();
        });
    }
    if (LevelGenerator* generator = levelGenerator.Get())
        generator->OnUpdateLevel.Subscribe([self] {
            if (self) self->DropTarget();
        });
}

bool LightningManager::BonusRunning() const {
    const BonusesManager* bonuses = bonusesManager.Get();
    return bonuses && !bonuses->bonusLightning.elements.empty();
}

glm::ivec3 LightningManager::GetTargetCell() const {
    const LevelGenerator* generator = levelGenerator.Get();
    if (!generator) return NoTarget;
    const int y = generator->GetLastLevel();
    const Grid3<int>& cells = generator->Cells();
    std::vector<glm::ivec3> free;
    for (int x = 0; x < cells.GetLength(0); ++x)
        for (int z = 0; z < cells.GetLength(2); ++z)
            if (generator->CheckCell({x, y, z}, true)) free.emplace_back(x, y, z);
    // Leaves before the random draw, which needs at least one cell to choose from.
    if (free.empty()) return NoTarget;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

bool LightningManager::AcquireTarget() {
    LevelGenerator* generator = levelGenerator.Get();
    if (!generator) return false;
    targetCell = GetTargetCell();
    if (targetCell == NoTarget) return false;
    // The right side is evaluated first, so CreateBlock runs before the cell has its entry in the
    // map.
    if (!generator->DiggingCells().contains(targetCell))
        generator->DiggingCells()[targetCell] = &generator->CreateBlock(targetCell);
    return true;
}

void LightningManager::Tap() {
    if (!BonusRunning()) return;
    LevelGenerator* generator = levelGenerator.Get();
    if (!generator) return;
    // Contains has to come before Get, as a kept target may lie outside the current grid.
    if (targetCell == NoTarget || !generator->Cells().Contains(targetCell) || generator->Cells().Get(targetCell) == 0)
        if (!AcquireTarget()) return;
    // A copy, because a level update during the dig can reset targetCell while the effect still
    // needs the place.
    const glm::ivec3 cell = targetCell;
    // A third of full health per tap: a block of 9 loses 3 each time.
    generator->DigBlock(cell, generator->MaxHealthCells().Get(cell) / 3);
    StrikeEffect(cell);
    Korvel::Audio::AudioManager::PlayRandom("storm", Korvel::Audio::EnAudioType::SOUND, false);
}

void LightningManager::BonusStart() {
    if (!AcquireTarget()) return;
    using Korvel::Save::SaveManager;
    // The key is read before it is set below, so the hand shows only the first time. With no
    // target the method has already returned and the hint is kept for a later bonus.
    if (engine::GameObject* hand = lightHand.Get()) hand->SetActive(!SaveManager::GetKey(KeyLightHand, false));
    SaveManager::SetKey(KeyLightHand, true);
}

void LightningManager::BonusEnd() {
    if (LevelGenerator* generator = levelGenerator.Get()) {
        auto& digging = generator->DiggingCells();
        if (const auto claimed = digging.find(targetCell); claimed != digging.end()) {
            // The block is handed over before the erase, which invalidates the iterator.
            generator->SpawnedCellsLightning().push_back(claimed->second);
            digging.erase(claimed);
        }
        if (targetCell != NoTarget && generator->Cells().Contains(targetCell)) {
            StrikeEffect(targetCell);
            // Digs by the full maximum health, whatever earlier taps have already taken off.
            generator->DigBlock(targetCell, generator->MaxHealthCells().Get(targetCell));
        }
    }
    if (engine::GameObject* hand = lightHand.Get()) hand->SetActive(false);
}

void LightningManager::StrikeEffect(const glm::ivec3& cell) {
    const LevelGenerator* generator = levelGenerator.Get();
    // Headless nobody sees the bolt; its zigzag has a generator of its own.
    if (!lightningPrefab || !generator || !gameObject().world().Presented()) return;
    engine::GameObject& effect = lightningPrefab(nullptr);
    // Rows count up from the bottom while the level's top lies at world height 0: with a total
    // height of 200, row 199 is placed at -1.
    effect.transform().SetPosition(glm::vec3(cell.x, cell.y - generator->TotalHeight(), cell.z));
    engine::Destroy(effect, EffectLifetime);
}

}  // namespace stratum
