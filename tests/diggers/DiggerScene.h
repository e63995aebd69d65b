// A small game scene for the digger tests: saved upgrade levels read by the
// real upgrade manager, recording sound and haptics, the character manager
// and a level generator building levels made in code (LevelBuilder), stepped
// in frames of a fixed length (a power of two, so game time adds up exactly).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/SaveManager.h"
#include "diggers/CharacterManager.h"
#include "diggers/Digger.h"
#include "diggers/DiggerModel.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"
#include "support/Journal.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"
#include "support/RecordingVibrator.h"
#include "support/StoredKeys.h"

namespace stratum::testing {

constexpr double kFrame = 0.125;

struct Upgrades {
    int speed = 0;     // Speed = 1 - 0.023 L
    int damage = 0;    // Damage = 4 L + 2
    int stamina = 0;   // Stamina = 2 L + 35
    int critical = 0;  // CriticalChance = L percent
    int workers = 0;
};

class DiggerScene {
public:
    explicit DiggerScene(const Upgrades& upgrades = {}, int indexCurrentLevel = 0) {
        using Korvel::Save::SaveManager;
        SaveManager::SetKey(StoredKey::CurrentSpeedLevel, upgrades.speed);
        SaveManager::SetKey(StoredKey::CurrentDamageLevel, upgrades.damage);
        SaveManager::SetKey(StoredKey::CurrentStaminaLevel, upgrades.stamina);
        SaveManager::SetKey(StoredKey::CurrentCriticalChanceLevel, upgrades.critical);
        SaveManager::SetKey(StoredKey::CountWorkers, upgrades.workers);
        SaveManager::SetKey(StoredKey::IndexCurrentLevel, indexCurrentLevel);

        engine::GameObject& services = engine::GameObject::Create("Services");
        services.AddComponent<RecordingAudio>().journal = &feedback;
        services.AddComponent<RecordingVibrator>().journal = &feedback;
        engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
        manager = &engine::GameObject::Create("Characters").AddComponent<CharacterManager>();
    }

    // Builds the story level of the saved index (or `endless` for -1). With
    // `spawning` false the manager is not wired, so no digger comes by itself.
    LevelGenerator& Build(std::vector<LevelData> levels, glm::ivec2 size, bool spawning = true,
                          LevelData endless = {}) {
        engine::GameObject& object = engine::GameObject::Create("Level");
        object.SetActive(false);
        level = &object.AddComponent<LevelGenerator>();
        level->size = size;
        level->levels = std::move(levels);
        level->endlessLevel = std::move(endless);
        if (spawning) level->characterManager = manager;
        object.SetActive(true);  // builds the level
        return *level;
    }

    // A digger set down by hand with its life routines held back (it never
    // starts), for the movement and cell-choice cases.
    Digger& PlaceDigger(glm::vec3 feet) {
        engine::GameObject& object = DiggerModel::Create(nullptr);
        object.transform().SetPosition(feet);
        Digger& digger = *object.GetComponent<Digger>();
        digger.SetEnabled(false);
        return digger;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Steps until `done` holds or `seconds` of game time have passed; whether it holds.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = world.clock().GameTime() + seconds;
        while (!done()) {
            if (world.clock().GameTime() >= end) return false;
            world.Step(kFrame);
        }
        return true;
    }
    double Time() const { return world.clock().GameTime(); }

    int LiveDiggers() const { return static_cast<int>(world.FindObjectsOfType<Digger>().size()); }

    // Outlives the world, whose objects write into it to the end.
    Journal feedback;
    engine::World world;
    CharacterManager* manager = nullptr;
    LevelGenerator* level = nullptr;
};

}  // namespace stratum::testing
