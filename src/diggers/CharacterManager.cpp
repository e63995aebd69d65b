// Spawning, sleeping and waking of the diggers.
#include "diggers/CharacterManager.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/AudioManager.h"
#include "core/VibrateManager.h"
#include "diggers/Digger.h"
#include "economy/UpgradeManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "level/EnvironmentData.h"
#include "level/LevelGenerator.h"

namespace stratum {

namespace {
// Feeds diggers into the level from currentQueue, one at a time, through a single spawn routine
// guarded by isSpawn. Init, NewDigger and Wake only raise or set the queue and then call
// StartSpawning; a routine already running picks up the new number by itself. Diggers come back
// through AddSleepDigger, which turns an object into a count that Wake later returns to the queue.
constexpr std::string_view kTag = "diggers";
}

void CharacterManager::Awake() {
    // The handler holds a weak reference, so an event fired after this manager is destroyed does
    // nothing.
    const engine::Ref<CharacterManager> self = this;
    UpgradeManager::OnNewDigger().Subscribe([self](int) {
        if (CharacterManager* manager = self.Get()) manager->NewDigger();
    });
}

void CharacterManager::OnDisable() {
    // Left true, this flag would make StartSpawning return early after the component is enabled
    // again.
    isSpawn = false;
    spawnRoutine = {};
}

void CharacterManager::SetCountSleepDiggers(int value) {
    countSleepDiggers = value;
    OnChangeCountSpeedDiggers.Invoke(countSleepDiggers > 0);
}

void CharacterManager::Init() {
    SetCountSleepDiggers(0);
    currentQueue = UpgradeManager::CountWorkers();
    StartSpawning();
}

void CharacterManager::NewDigger() {
    currentQueue += 1;
    StartSpawning();
}

void CharacterManager::Wake() {
    Korvel::Vibrate::VibrateManager::VibratePop();
    Korvel::Audio::AudioManager::Play("wake");
    currentQueue += countSleepDiggers;
    SetCountSleepDiggers(0);
    StartSpawning();
}

void CharacterManager::AddSleepDigger(engine::GameObject& digger) {
    std::erase_if(spawnedDiggers, [&digger](const engine::Ref<engine::GameObject>& spawned) {
        return !spawned || spawned.Get() == &digger;
    });
    // Counted before Wake, which moves the whole count into the queue: with 2 asleep, this makes
    // 3, and Wake queues 3 and sets 0.
    SetCountSleepDiggers(countSleepDiggers + 1);
    if (AutomaticallyWake) {
        if (LevelGenerator::HasInstance()) {
            if (EnvironmentData* environment = LevelGenerator::Instance().CurrentEnvironmentData())
                if (engine::Animator* clock = environment->clock.Get()) clock->SetTrigger("play");
        }
        Wake();
    }
}

void CharacterManager::DeleteAllDiggers() {
    currentQueue = 0;
    if (isSpawn) StopRoutine(spawnRoutine);
    isSpawn = false;
    spawnRoutine = {};
    // The member list is emptied before the first object is destroyed, so it holds no entry for a
    // digger being torn down.
    std::vector<engine::Ref<engine::GameObject>> diggers;
    diggers.swap(spawnedDiggers);
    for (const engine::Ref<engine::GameObject>& spawned : diggers) {
        if (engine::GameObject* digger = spawned.Get()) {
            engine::Tweens::Kill(*digger);
            // At once, not at the end of the frame: a routine of the old level
            // must not run on into the next level's grids.
            engine::DestroyImmediate(*digger);
        }
    }
}

void CharacterManager::StartSpawning() {
    if (isSpawn) return;
    spawnRoutine = StartRoutine(SpawnAllDiggers());
}

engine::Routine CharacterManager::SpawnAllDiggers() {
    isSpawn = true;
    while (currentQueue > 0) {
        if (!SpawnDigger()) {
            // Nothing to spawn into; the queue waits for the next start.
            engine::Log::Warning(kTag, "no level to spawn {} digger(s) into", currentQueue);
            break;
        }
        currentQueue -= 1;
        const float r = engine::Random::Range(SpawnWaitMin, SpawnWaitMax);
        // The wait follows the last digger too, so isSpawn stays set and one queued meanwhile
        // still keeps its distance. With Speed 0.5 and r 1.6 it is 0.8 seconds.
        co_await engine::Wait(static_cast<double>(UpgradeManager::Speed() * r));
    }
    isSpawn = false;
}

engine::GameObject* CharacterManager::SpawnDigger() {
    if (!playerPrefab) return nullptr;
    LevelGenerator& level = LevelGenerator::Instance();
    const LevelData* current = level.CurrentLevel();
    if (!current) return nullptr;
    const glm::ivec2 spawn = current->environmentPrefab.spawnPoint;

    engine::GameObject& object = playerPrefab(&transform());
    // The spawn point's y is world z, and 0.5 centres the digger in its cell: (3, 4) becomes (3.5,
    // 0, 4.5).
    object.transform().SetPosition(
        {static_cast<float>(spawn.x) + 0.5f, 0.0f, static_cast<float>(spawn.y) + 0.5f});
    object.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Digger* digger = object.GetComponentInChildren<Digger>(true)) {
        digger->ShowHat(LevelGenerator::IndexCurrentLevel());
        digger->Manager = this;
        digger->MaxCountDiggingBlocks = UpgradeManager::Stamina();
    }
    spawnedDiggers.emplace_back(&object);
    return &object;
}

}  // namespace stratum
