// The simulator with the bot on a level small enough to finish: the bot
// moves on when the level is complete, and the report times each level.
#include "run/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "shell/ShellFixture.h"

namespace stratum {
namespace {

// The first two story levels cut to one row of one-hit blocks, without treasures.
void Shrink(const test::AssetsCopy& copy, const std::string& level) {
    nlohmann::json data = copy.Read("levels/" + level + ".json");
    nlohmann::json layer = data["layers"][0];
    layer["height"] = 1;
    layer["minHealthBlock"] = 1;
    layer["maxHealthBlock"] = 2;
    data["layers"] = nlohmann::json::array({layer});
    data["treasuresParts"] = nlohmann::json::array();
    copy.Write("levels/" + level + ".json", data);
}

TEST(SimulatorTest, TheBotFinishesALevelAndGoesOnToTheNext) {
    test::AssetsCopy copy("sim");
    Shrink(copy, "Meadow");
    Shrink(copy, "Canyon");
    const GameAssets assets = test::LoadAssets(copy.Path());
    ASSERT_GE(assets.levels.levels.size(), 2u);

    SimOptions options;
    options.seconds = 240.0;
    options.bot = true;
    options.plotFile = copy.Path() / "run.svg";
    const SimReport report = Simulator::Run(assets, options);

    ASSERT_GE(report.levels.size(), 2u) << report.ToText();
    const SimReport::Level& first = report.levels[0];
    EXPECT_EQ(first.name, assets.levels.levels[0].name);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.startedAt, 0.0);
    ASSERT_TRUE(first.completedAt);
    const SimReport::Level& second = report.levels[1];
    EXPECT_EQ(second.name, assets.levels.levels[1].name);
    EXPECT_EQ(second.index, 1);
    // The bot moves on within two turns of the level's end (times are sums of
    // frame steps, so allow for rounding).
    EXPECT_GE(second.startedAt, *first.completedAt);
    EXPECT_LE(second.startedAt - *first.completedAt, 2 * Bot::TurnSeconds + 1e-6);
    EXPECT_EQ(report.bot.nextLevels, static_cast<long>(report.levels.size()) - 1);

    // One row of 10 x 10 one-hit blocks per level.
    EXPECT_GE(report.blocksDestroyed, 100);
    EXPECT_EQ(report.state["level"]["lastStoryLevel"], report.levels.back().index);
    EXPECT_TRUE(report.firstWorkerAt);
    EXPECT_NE(report.ToText().find("level 1 " + first.name), std::string::npos) << report.ToText();

    // The plot shows the curves, the purchases and the level's end.
    ASSERT_TRUE(report.plotWritten);
    std::ifstream plot(options.plotFile);
    const std::string svg((std::istreambuf_iterator<char>(plot)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 10, true);
    EXPECT_NE(svg.find(first.name + " done"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#d17a1f\""), std::string::npos) << "a worker purchase tick";
    EXPECT_FALSE(std::filesystem::exists(options.plotFile.string() + ".partial"));
}

// The opening of the shipped game, for both players: the first worker within
// 10 seconds and the first paid upgrade within the first minute of play; and
// the bot never touches faster than 5 times a second.
TEST(SimulatorTest, BothBotsMeetTheOpeningGoalsOnTheShippedData) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    for (const Bot::Strategy strategy : {Bot::Strategy::Greedy, Bot::Strategy::Patient, Bot::Strategy::Rewards}) {
        SCOPED_TRACE(std::string(Bot::Name(strategy)));
        SimOptions options;
        options.seconds = 90.0;
        options.seed = 1;
        options.bot = true;
        options.strategy = strategy;
        const SimReport report = Simulator::Run(assets, options);
        const nlohmann::json& pacing = report.pacing;
        ASSERT_TRUE(pacing["firstWorkerAt"].is_number()) << pacing.dump();
        EXPECT_LE(pacing["firstWorkerAt"].get<double>(), 10.0);
        ASSERT_TRUE(pacing["firstUpgradeAt"].is_number()) << pacing.dump();
        EXPECT_LE(pacing["firstUpgradeAt"].get<double>(), 60.0);
        EXPECT_LE(static_cast<double>(report.bot.taps + report.bot.purchases + report.bot.wakes),
                  5.0 * report.realSeconds + 1.0);
        EXPECT_GT(report.bot.taps, 0);
    }
}

// The rewards bot, a few minutes into the shipped game: it watches the
// shop's crystal ad to its end (closed early, it would pay nothing), spends
// the crystals on a time warp, and catches the first gift. Its report
// counts each; the other bots' reports have no such counts.
TEST(SimulatorTest, TheRewardsBotWatchesTheShopsAdCatchesAGiftAndBuysATimeWarp) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    SimOptions options;
    options.seconds = 240.0;
    options.seed = 1;
    options.bot = true;
    options.strategy = Bot::Strategy::Rewards;
    const SimReport report = Simulator::Run(assets, options);
    const RewardTaker::Stats& took = report.bot.rewards;
    EXPECT_GE(took.shopVisits, 1) << report.ToText();
    EXPECT_GE(took.adsWatched, 1);
    EXPECT_GE(took.crystalsEarned, 5) << "the crystal ad pays only when watched to the end";
    EXPECT_EQ(took.crystalsEarned % 5, 0);
    EXPECT_GE(took.timeWarpsBought, 1);
    EXPECT_GE(took.crystalsSpent, 10);
    EXPECT_GE(took.giftsCaught, 1);
    const nlohmann::json counts = report.ToJson()["botStats"]["rewards"];
    EXPECT_EQ(counts["giftsCaught"], took.giftsCaught);
    EXPECT_EQ(counts["timeWarpsBought"], took.timeWarpsBought);
    EXPECT_NE(report.ToText().find("gifts caught"), std::string::npos);

    options.strategy = Bot::Strategy::Greedy;
    options.seconds = 30.0;
    EXPECT_FALSE(Simulator::Run(assets, options).ToJson()["botStats"].contains("rewards"));
}

// In the endless level both bots spend on the money sinks as a person
// would: the speed and damage bonuses first, switched on and kept on, then
// one sink at a time, never two within a minute.
TEST(SimulatorTest, InTheEndlessLevelTheBotsSwitchTheBonusesOnFirstAndBuyOneSinkAMinute) {
    test::AssetsCopy copy("sinks");
    for (const char* level : {"Meadow", "Canyon", "Tundra", "Volcano", "CrystalCaves", "TheDeep"})
        Shrink(copy, level);
    // Caps that stay put, so the tracks are soon full and money idles.
    nlohmann::json deep = copy.Read("levels/TheDeep.json");
    deep["strata"]["capSteps"] = {{"profit", 0}, {"damage", 0}, {"stamina", 0}, {"criticalChance", 0}};
    copy.Write("levels/TheDeep.json", deep);
    const GameAssets assets = test::LoadAssets(copy.Path());
    for (const Bot::Strategy strategy : {Bot::Strategy::Greedy, Bot::Strategy::Patient}) {
        SCOPED_TRACE(std::string(Bot::Name(strategy)));
        SimOptions options;
        options.seconds = 700.0;
        options.seed = 1;
        options.bot = true;
        options.strategy = strategy;
        const SimReport report = Simulator::Run(assets, options);
        std::vector<std::pair<double, std::string>> sinks;
        for (const nlohmann::json& purchase : report.pacing["purchaseLog"]) {
            const std::string name = purchase[1].get<std::string>();
            if (name.rfind("sink", 0) == 0) sinks.emplace_back(purchase[0].get<double>(), name);
        }
        ASSERT_GE(sinks.size(), 4u) << report.ToText();
        // Both bonuses come before any bomb or storm, though those are cheaper.
        std::set<std::string> first;
        for (const auto& [at, name] : sinks) {
            if (name != "sinkSpeed" && name != "sinkDamage") break;
            first.insert(name);
        }
        EXPECT_EQ(first, (std::set<std::string>{"sinkSpeed", "sinkDamage"}));
        for (size_t i = 1; i < sinks.size(); ++i)
            EXPECT_GE(sinks[i].first - sinks[i - 1].first, 59.5)
                << sinks[i].second << " at " << sinks[i].first;
        // Bought again before they run out, the bonuses stay on to the end.
        const nlohmann::json& bonuses = report.state["bonuses"];
        for (const char* bonus : {"bonusSpeed", "bonusDamage"}) {
            ASSERT_FALSE(bonuses[bonus].empty()) << bonus << ": " << bonuses.dump();
            EXPECT_GT(bonuses[bonus][0]["timer"].get<double>(), 0.0) << bonus;
        }
    }
}

// Everything but the wall time, which is the only line allowed to differ.
std::string WithoutWallTime(const std::string& text) {
    const size_t at = text.find("wall time:");
    return at == std::string::npos ? text : text.substr(0, at);
}

TEST(SimulatorTest, TheSeededReportIsTheSameWhetherCosmeticsRunOrNot) {
    // Real levels, so the run digs, pays, buys, strikes and flies coins.
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    // Headless, a hit block takes its size at once, no dust rises and the
    // diggers' animators stand still: none of it may reach the game.
    for (const Bot::Strategy strategy : {Bot::Strategy::Greedy, Bot::Strategy::Patient})
        for (const uint64_t seed : {3u, 11u, 42u}) {
            SimOptions options;
            options.seconds = 150.0;
            options.bot = true;
            options.strategy = strategy;
            options.seed = seed;
            const SimReport headless = Simulator::Run(assets, options);
            options.cosmetics = true;
            const SimReport shown = Simulator::Run(assets, options);
            const std::string run = fmt::format("{} bot, seed {}", Bot::Name(strategy), seed);
            ASSERT_GT(headless.blocksDestroyed, 0) << run;
            EXPECT_EQ(WithoutWallTime(headless.ToText()), WithoutWallTime(shown.ToText())) << run;
            EXPECT_EQ(headless.state, shown.state) << run;
        }
}

}  // namespace
}  // namespace stratum
