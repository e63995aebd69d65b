// The simulator's player in the real scene: it touches the game only through
// what is on screen, never faster than five touches a second.
#include "run/Bot.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "economy/UpgradeManager.h"
#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "run/HeadlessPlatform.h"
#include "run/TouchPoints.h"
#include "shell/GameScene.h"
#include "shell/ShellFixture.h"

namespace stratum {
namespace {

TEST(BotTest, StrategiesAreNamedForTheCommandLine) {
    const struct {
        const char* name;
        Bot::Strategy strategy;
    } cases[] = {{"greedy", Bot::Strategy::Greedy}, {"patient", Bot::Strategy::Patient},
                 {"rewards", Bot::Strategy::Rewards}};
    for (const auto& c : cases) {
        EXPECT_EQ(Bot::Parse(c.name), c.strategy) << c.name;
        EXPECT_EQ(Bot::Name(c.strategy), c.name);
    }
    EXPECT_EQ(Bot::Parse("lazy"), std::nullopt);
    EXPECT_EQ(Bot::Parse("Rewards"), std::nullopt);
}

// Every touch goes through the platform's queue at a widget's place or the
// pit; in no second of real time are there more than five.
TEST(BotTest, TouchesAtMostFiveTimesASecondAndBuysOnlyWhatIsOnScreen) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    for (const Bot::Strategy strategy : {Bot::Strategy::Greedy, Bot::Strategy::Patient}) {
        SCOPED_TRACE(std::string(Bot::Name(strategy)));
        engine::World world;
        auto owned = std::make_unique<HeadlessPlatform>();
        HeadlessPlatform& platform = *owned;
        engine::Application app(world, std::move(owned));
        GameScene::Register(world, assets);
        world.LoadScene(GameScene::Name);

        Bot bot(platform, strategy);
        std::deque<double> recent;  // real seconds of the touches of the last second
        size_t worst = 0;
        long touches = 0;
        while (world.clock().RealTime() < 120.0) {
            bot.BeforeFrame(world);
            if (platform.HasQueued()) {
                ++touches;
                const double now = world.clock().RealTime();
                recent.push_back(now);
                while (!recent.empty() && recent.front() <= now - 1.0) recent.pop_front();
                worst = std::max(worst, recent.size());
            }
            app.RunFrame(1.0 / 60.0);
        }
        EXPECT_LE(worst, 5u);
        EXPECT_GT(touches, 100);
        EXPECT_GT(UpgradeManager::CountWorkers(), 1);
        EXPECT_GT(UpgradeManager::CurrentProfitLevel() + UpgradeManager::CurrentSpeedLevel(), 0);
        // Tracks whose buttons are not on screen stay where they were.
        if (!TouchPoints::Find(world, "MainScreen/buttonUpgradeWindow")) {
            EXPECT_EQ(UpgradeManager::CurrentDamageLevel(), 0);
            EXPECT_EQ(UpgradeManager::CurrentStaminaLevel(), 0);
            EXPECT_EQ(UpgradeManager::CurrentCriticalChanceLevel(), 0);
        }
        app.Quit();
    }
}

}  // namespace
}  // namespace stratum
