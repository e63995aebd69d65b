// The pacing figures the balance tables are judged by, on the real scene:
// a stretch with nothing affordable, a stretch with money far above every
// price, both on the player's clock, and the purchases and curve it keeps.
#include "run/PacingLog.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/GameTimeManager.h"
#include "economy/UpgradeManager.h"
#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "run/HeadlessPlatform.h"
#include "shell/GameScene.h"
#include "shell/ShellFixture.h"

namespace stratum {
namespace {

TEST(PacingLogTest, QuietAndRichStretchesArePlayersSecondsOverTheRunAndOverTheStory) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    engine::World world;
    engine::Application app(world, std::make_unique<HeadlessPlatform>());
    GameScene::Register(world, assets);
    world.LoadScene(GameScene::Name);

    PacingLog log;
    log.LevelStarted(world, assets.levels.levels.front().name, 0);
    const auto play = [&](double seconds) {
        const double until = world.clock().RealTime() + seconds;
        while (world.clock().RealTime() < until) {
            app.RunFrame(1.0 / 60.0);
            log.AfterFrame(world);
        }
    };
    play(1.0);
    // The free worker taken, nothing is free any more; with the game paused
    // nobody earns, so nothing can be bought for as long as it lasts.
    UpgradeManager::AddDigger();
    GameTimeManager::Instance().PauseGame();
    play(130.0);
    for (double quiet : {log.LongestQuiet(), log.LongestQuietStory()}) {
        EXPECT_GT(quiet, 125.0);
        EXPECT_LT(quiet, 131.0);
    }
    EXPECT_EQ(log.LongestRich(), 0.0);
    EXPECT_EQ(log.LongestRichStory(), 0.0);

    // A fortune: everything is affordable (no longer quiet) and money stays
    // far above the cheapest price for as long as nothing is bought.
    Korvel::Currency::CurrencyManager::Money()->AddWithoutAnimation(Number(1.0f, 12));
    play(310.0);
    EXPECT_LT(log.LongestQuiet(), 131.0);
    EXPECT_GT(log.LongestRich(), 305.0);
    EXPECT_LT(log.LongestQuietStory(), 131.0);
    EXPECT_GT(log.LongestRichStory(), 305.0);

    // A purchase is logged with the track's new level.
    UpgradeManager::AddProfitLevel();
    play(1.0);
    ASSERT_FALSE(log.Purchases().empty());
    EXPECT_EQ(log.Purchases().back().track, "profit");
    EXPECT_EQ(log.Purchases().back().level, 1);

    // Outside the story (the endless level) neither story stretch grows; the
    // whole run's rich stretch goes on, since the fortune is still unspent.
    const double rich = log.LongestRichStory();
    const double quiet = log.LongestQuietStory();
    const double richRun = log.LongestRich();
    log.LevelStarted(world, assets.levels.endlessLevel.name, -1);
    play(20.0);
    EXPECT_EQ(log.LongestRichStory(), rich);
    EXPECT_EQ(log.LongestQuietStory(), quiet);
    EXPECT_GT(log.LongestRich(), richRun);

    const nlohmann::json report = log.ToJson();
    // The curve thins the samples to one a minute: about 7 in 7.7 minutes.
    EXPECT_GE(report["curve"].size(), 7u);
    EXPECT_LE(report["curve"].size(), 9u);
    EXPECT_GT(report["curve"].back()[1].get<double>(), 1e11);
    app.Quit();
}

TEST(PacingLogTest, TheIncomeOfARunAfterAFreshStartIsSeenWhateverTheOldRunEarned) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    engine::World world;
    engine::Application app(world, std::make_unique<HeadlessPlatform>());
    GameScene::Register(world, assets);
    world.LoadScene(GameScene::Name);
    GameTimeManager::Instance().PauseGame();  // only what this test pays is earned

    PacingLog log;
    log.LevelStarted(world, assets.levels.levels.front().name, 0);
    Korvel::Currency::Currency& money = *Korvel::Currency::CurrencyManager::Money();
    const auto play = [&](double seconds, int perFrame) {
        const double until = world.clock().RealTime() + seconds;
        while (world.clock().RealTime() < until) {
            if (perFrame > 0) money.AddWithoutAnimation(perFrame);
            app.RunFrame(1.0 / 60.0);
            log.AfterFrame(world);
        }
    };
    play(1.0, 0);
    money.AddWithoutAnimation(Number(1.0f, 21));  // the old run's pile, earned
    play(40.0, 0);
    log.FreshStart(world, 5.0);
    money.SetCurrentValue(Number(0));
    log.LevelStarted(world, assets.levels.levels.front().name, 0);
    play(90.0, 10);  // 600 a second

    const nlohmann::json curve = log.ToJson()["curve"];
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.back()[2].get<double>(), 600.0, 30.0) << curve.dump();
    app.Quit();
}

}  // namespace
}  // namespace stratum
