// The character manager in a small level: spawning with its waits, new
// workers, waking by hand and automatically, the sleeping count's callback,
// removing every digger while the spawn routine waits, and hats by level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiggerScene.h"
#include "level/EnvironmentData.h"

namespace stratum {
namespace {

using testing::DiggerScene;
using testing::kFrame;
using testing::LevelBuilder;
using testing::Upgrades;

// A level deep enough that nobody runs out of blocks during a case.
LevelGenerator& BuildLevel(DiggerScene& scene) {
    return scene.Build({LevelBuilder().Layer(6, 50, 50).Stair({2, 2})}, {6, 6});
}

TEST(CharacterManagerTest, InitSpawnsEachWorkerAfterSpeedTimesARandomWait) {
    DiggerScene scene({.workers = 3});
    // Taken before the level is built, because the first worker already appears during the build.
    const double start = scene.Time();
    BuildLevel(scene);
    // The first comes at once.
    ASSERT_EQ(scene.manager->spawnedDiggers.size(), 1u);
    EXPECT_TRUE(scene.manager->isSpawn);

    std::vector<double> spawned{start};
    double idle = -1.0;
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            // Adds at most one time per check, which is enough: spawns lie at least 1.4 s apart
            // and a frame is 0.125 s.
            if (scene.manager->spawnedDiggers.size() > spawned.size()) spawned.push_back(scene.Time());
            // The routine waits once more after its last spawn before isSpawn drops, so three
            // workers give three waits. The -1 means that this moment has not been seen yet.
            if (!scene.manager->isSpawn && idle < 0.0) idle = scene.Time();
            return idle >= 0.0;
        },
        20.0));
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(scene.manager->currentQueue, 0);
    // Each wait is Speed (1 here) x [1.4, 2], seen at frame resolution.
    const double waits[] = {spawned[1] - spawned[0], spawned[2] - spawned[1], idle - spawned[2]};
    for (const double wait : waits) {
        EXPECT_GE(wait, 1.4);
        // A wait ends at the first frame after its time is up, so it can look up to one frame
        // longer, 2.125 s at most. For the same reason a wait of 1.4 s shows as 1.5.
        EXPECT_LE(wait, 2.0 + kFrame);
    }
    EXPECT_EQ(scene.LiveDiggers(), 3);
}

TEST(CharacterManagerTest, ABoughtWorkerJoinsTheQueueThroughTheUpgradeCallback) {
    DiggerScene scene({.workers = 1});
    BuildLevel(scene);
    // 40 frames of 0.125 s are 5 s, well past the wait of at most 2 s that follows the only
    // worker, so the routine has ended.
    scene.Step(40);
    ASSERT_FALSE(scene.manager->isSpawn);
    // The list grows from one to two: the callback adds a single worker, whatever the 2 passed
    // along. With the routine idle, it starts anew and places that worker at once.
    UpgradeManager::OnNewDigger().Invoke(2);
    EXPECT_EQ(scene.manager->spawnedDiggers.size(), 2u);
    EXPECT_TRUE(scene.manager->isSpawn);
}

TEST(CharacterManagerTest, WakeQueuesTheSleepersVibratesAndPlaysWake) {
    const struct {
        int sleeping;
    } cases[] = {{2}, {0}};
    for (const auto& c : cases) {
        // No workers of its own, so each digger seen later is a woken sleeper.
        DiggerScene scene({.workers = 0});
        BuildLevel(scene);
        std::vector<bool> fired;
        scene.manager->OnChangeCountSpeedDiggers.Subscribe([&](bool any) { fired.push_back(any); });
        scene.manager->SetCountSleepDiggers(c.sleeping);
        // Setting the count may report as well, so both records are emptied and hold only what
        // Wake does.
        scene.feedback.clear();
        fired.clear();

        scene.manager->Wake();
        // Both come even with nobody asleep, and so does the callback with false.
        EXPECT_EQ(scene.feedback, (std::vector<std::string>{"vibrate pop", "play wake"}));
        EXPECT_EQ(fired, std::vector<bool>{false});
        EXPECT_EQ(scene.manager->CountSleepDiggers(), 0);
        // The spawn routine places the first at once.
        EXPECT_EQ(static_cast<int>(scene.manager->spawnedDiggers.size()) + scene.manager->currentQueue, c.sleeping);
        EXPECT_EQ(scene.manager->isSpawn, c.sleeping > 0);
        scene.Step(40);
        EXPECT_EQ(scene.LiveDiggers(), c.sleeping);
    }
}

TEST(CharacterManagerTest, AutomaticWakingCountsTheSleeperSetsTheClockGoingAndWakesIt) {
    DiggerScene scene({.workers = 1});
    LevelGenerator& level = BuildLevel(scene);
    scene.Step(40);
    ASSERT_EQ(scene.manager->spawnedDiggers.size(), 1u);
    std::vector<bool> fired;
    scene.manager->OnChangeCountSpeedDiggers.Subscribe([&](bool any) { fired.push_back(any); });
    engine::Animator* clock = level.CurrentEnvironmentData()->clock.Get();
    ASSERT_NE(clock, nullptr);
    // Switched on only after the worker has spawned; from here on, a digger going to sleep
    // triggers the waking by itself.
    scene.manager->AutomaticallyWake = true;
    scene.feedback.clear();

    // What the walk-out does at its end.
    engine::GameObject& sleeper = *scene.manager->spawnedDiggers[0];
    scene.manager->AddSleepDigger(sleeper);
    engine::Destroy(sleeper);

    // True when the count rises from 0 to 1, then false when waking takes it back to 0, both
    // within the one AddSleepDigger call.
    EXPECT_EQ(fired, (std::vector<bool>{true, false}));
    EXPECT_TRUE(clock->IsTriggerSet("play"));
    EXPECT_EQ(scene.feedback, (std::vector<std::string>{"vibrate pop", "play wake"}));
    EXPECT_EQ(scene.manager->CountSleepDiggers(), 0);
    // Woken at once: spawned again by the routine it started.
    EXPECT_EQ(scene.manager->spawnedDiggers.size(), 1u);
    // Destroy waits for the end of the frame, so the sleeper still exists here and the new digger
    // cannot have been given the same address.
    EXPECT_NE(scene.manager->spawnedDiggers[0].Get(), &sleeper);
    // Carries out the Destroy; until then the sleeper and its replacement are both in the scene.
    scene.Step();
    EXPECT_EQ(scene.LiveDiggers(), 1);
}

TEST(CharacterManagerTest, WithoutAutomaticWakingASleeperStaysCounted) {
    DiggerScene scene({.workers = 1});
    BuildLevel(scene);
    scene.Step(40);
    std::vector<bool> fired;
    scene.manager->OnChangeCountSpeedDiggers.Subscribe([&](bool any) { fired.push_back(any); });
    engine::GameObject& sleeper = *scene.manager->spawnedDiggers[0];
    scene.manager->AddSleepDigger(sleeper);
    engine::Destroy(sleeper);
    EXPECT_EQ(fired, std::vector<bool>{true});
    EXPECT_EQ(scene.manager->CountSleepDiggers(), 1);
    EXPECT_TRUE(scene.manager->spawnedDiggers.empty());
    // 5 s without a new digger: a sleeper does not come back by itself.
    scene.Step(40);
    EXPECT_EQ(scene.LiveDiggers(), 0);
}

TEST(CharacterManagerTest, DeleteAllDiggersWhileTheSpawnRoutineWaitsStopsItForGood) {
    DiggerScene scene({.workers = 4});
    LevelGenerator& level = BuildLevel(scene);
    // The first comes at 0 s and the second between 1.4 and 2 s, while a third cannot come before
    // 2.8 s. So at 2.5 s part of the queue is still waiting.
    scene.Step(20);  // 2.5 s: two or so spawned, the routine waiting
    ASSERT_TRUE(scene.manager->isSpawn);
    ASSERT_GE(scene.manager->spawnedDiggers.size(), 1u);
    scene.manager->SetCountSleepDiggers(1);

    scene.manager->DeleteAllDiggers();
    // No Step lies between the call and this check, so the objects are not left to the end of the
    // frame.
    EXPECT_EQ(scene.LiveDiggers(), 0) << "removed at once";
    EXPECT_FALSE(scene.manager->isSpawn);
    EXPECT_EQ(scene.manager->currentQueue, 0);
    EXPECT_TRUE(scene.manager->spawnedDiggers.empty());
    EXPECT_EQ(scene.manager->CountSleepDiggers(), 1) << "sleepers are left to the next Init";
    // What the removed diggers had taken is free again.
    EXPECT_TRUE(level.DiggingCells().empty());
    // 10 s is far longer than the 2 s a pending wait can last, so a routine that had survived
    // would have spawned by now.
    scene.Step(80);
    EXPECT_EQ(scene.LiveDiggers(), 0);

    // Starts over with all four workers. Their waits take 8 s at most, within the 10 s stepped
    // below.
    scene.manager->Init();
    EXPECT_EQ(scene.manager->CountSleepDiggers(), 0);
    EXPECT_TRUE(scene.manager->isSpawn);
    scene.Step(80);
    EXPECT_EQ(scene.LiveDiggers(), 4);
}

TEST(CharacterManagerTest, SpawningGoesOnAfterTheManagerWasDeactivatedMidQueue) {
    DiggerScene scene({.workers = 3});
    BuildLevel(scene);
    // Half a second lies inside the first wait: one digger is placed and two are queued.
    scene.Step(4);
    ASSERT_TRUE(scene.manager->isSpawn);
    scene.manager->gameObject().SetActive(false);
    scene.manager->gameObject().SetActive(true);
    // The flag has to fall together with the stopped routine, since nothing is left running that
    // could clear it later.
    EXPECT_FALSE(scene.manager->isSpawn);
    // The queue left by the stopped routine is spawned by the next start.
    scene.manager->NewDigger();
    scene.Step(80);
    // One placed before the stop, two left in the queue and one from NewDigger make four.
    EXPECT_EQ(scene.manager->spawnedDiggers.size(), 4u);
    EXPECT_EQ(scene.manager->currentQueue, 0);
}

TEST(CharacterManagerTest, SpawnedDiggersWearTheirLevelsHatAndCarryTheStamina) {
    const struct {
        int index;
        const char* hat;  // empty: any one of them
    } cases[] = {{2, "HatFur"}, {0, "HatLampHelmet"}, {-1, ""}};
    for (const auto& c : cases) {
        DiggerScene scene({.stamina = 3, .workers = 1}, c.index);
        const LevelData level = LevelBuilder().Layer(2, 5, 5).Stair({1, 1});
        // Three story levels, so that index 2 exists; for index -1 the endless level passed last
        // is built.
        scene.Build({level, level, level}, {4, 4}, true, level);
        // No frame has been stepped: the first digger is there as soon as Build returns.
        ASSERT_EQ(scene.manager->spawnedDiggers.size(), 1u);
        engine::GameObject& object = *scene.manager->spawnedDiggers[0];
        EXPECT_EQ(object.transform().Parent(), &scene.manager->transform());
        // The middle of the stair cell {1, 1}: half a block is added to each cell index, 1 + 0.5 =
        // 1.5.
        EXPECT_EQ(object.transform().Position(), glm::vec3(1.5f, 0.0f, 1.5f));
        Digger& digger = *object.GetComponent<Digger>();
        EXPECT_EQ(digger.Manager.Get(), scene.manager);
        // Stamina level 3 gives 2 x 3 + 35 = 41.
        EXPECT_EQ(digger.MaxCountDiggingBlocks, 41);
        std::vector<std::string> shown;
        for (const auto& hat : digger.hatsEndlessLevel.hats)
            if (hat->ActiveSelf()) shown.push_back(hat->Name());
        // Exactly one hat is showing, so the others the model carries are switched off.
        ASSERT_EQ(shown.size(), 1u) << "index " << c.index;
        if (*c.hat) {
            EXPECT_EQ(shown[0], c.hat);
        }
    }
}

}  // namespace
}  // namespace stratum
