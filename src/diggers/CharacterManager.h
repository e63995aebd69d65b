// Brings the diggers into the level one after another, keeps the list of those
// that exist, counts those asleep and wakes them, by hand or automatically
// while the clock bonus runs. A sleeping digger has no object; waking puts it
// back into the spawn queue. While a level is played, digger objects +
// sleeping diggers + the queue = the workers bought. Main thread only.
#pragma once

#include <vector>

#include "diggers/DiggerModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "level/ICharacterManager.h"
#include "level/LevelPrefabs.h"

namespace stratum {

class CharacterManager : public engine::Component, public ICharacterManager {
public:
    // Spawn waits are Speed x a random factor in this range, game seconds.
    static constexpr float SpawnWaitMin = 1.4f;
    static constexpr float SpawnWaitMax = 2.0f;

    // The digger character; carries Digger.
    ObjectPrefab playerPrefab = DiggerModel::Create;
    // Diggers waiting to be spawned.
    int currentQueue = 0;
    // The spawn routine is running.
    bool isSpawn = false;
    // The digger objects that exist, in spawn order.
    std::vector<engine::Ref<engine::GameObject>> spawnedDiggers;
    // Wake sleeping diggers as soon as they fall asleep (the clock bonus).
    bool AutomaticallyWake = false;

    // Fired with whether any digger sleeps, every time the count is set.
    engine::Event<bool> OnChangeCountSpeedDiggers;

    int CountSleepDiggers() const { return countSleepDiggers; }
    void SetCountSleepDiggers(int value);

    // Before the level generator, whose start-up builds the level and calls
    // Init: the worker handler must be in place by then.
    int ExecutionOrder() const override { return 0; }
    // Joins UpgradeManager's OnNewDigger list.
    void Awake() override;
    // Deactivation stops the spawn routine; the queue waits for the next start.
    void OnDisable() override;

    // A freshly built level: nobody sleeps and every worker is queued.
    void Init() override;
    // One more worker joins the queue.
    void NewDigger();
    // Every sleeping digger joins the queue; vibrates and plays "wake".
    void Wake();
    // `digger` has walked out; the caller destroys it right afterwards.
    void AddSleepDigger(engine::GameObject& digger);
    // Removes every digger object at once and stops spawning; sleepers are
    // left to the next Init.
    void DeleteAllDiggers() override;

    // Places one digger at the spawn point; nullptr without a level.
    engine::GameObject* SpawnDigger();
    engine::Routine SpawnAllDiggers();

private:
    void StartSpawning();

    int countSleepDiggers = 0;
    engine::RoutineHandle spawnRoutine;
};

}  // namespace stratum
