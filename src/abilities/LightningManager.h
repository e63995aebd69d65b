// Lightning: while the lightning bonus runs, every tap on the play area
// strikes one block of the top-most layer that still has a free block. The
// target is chosen at random among the free blocks of that row and kept (as
// a claimed cell, so diggers leave it alone) until it is destroyed; each
// strike takes a third of its full health (truncated). When the bonus runs
// out a final strike destroys what is left of the target. A level change
// drops the target, so no strike ever reaches a block of the new level that
// nobody chose.
#pragma once

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "economy/BonusesManager.h"
#include "economy/TapInput.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "level/LevelPrefabs.h"

namespace stratum {

class LevelGenerator;

class LightningManager : public Singleton<LightningManager> {
public:
    static constexpr glm::ivec3 NoTarget{-1, -1, -1};
    static constexpr std::string_view KeyLightHand = "LightHand";
    // Game seconds a strike effect stays.
    static constexpr double EffectLifetime = 2.0;

    engine::Ref<TapInput> tapInput;
    // The strike effect, placed at the target cell's lower corner.
    ObjectPrefab lightningPrefab;
    engine::Ref<engine::GameObject> lightHand;
    engine::Ref<LevelGenerator> levelGenerator;
    engine::Ref<BonusesManager> bonusesManager;

    glm::ivec3 TargetCell() const { return targetCell; }

    // The wiring, in order: the tap, then the hint's hiding; the bonus start
    // and end; the level change.
    void Start() override;

    // A random free block of the top-most row that has one, or NoTarget.
    glm::ivec3 GetTargetCell() const;
    // Chooses a target and claims its cell; false when there is none.
    bool AcquireTarget();
    void Tap();
    void BonusStart();
    void BonusEnd();
    // Forgets the target of a level that is gone.
    void DropTarget() { targetCell = NoTarget; }

private:
    bool BonusRunning() const;
    void StrikeEffect(const glm::ivec3& cell);

    glm::ivec3 targetCell = NoTarget;
};

}  // namespace stratum
