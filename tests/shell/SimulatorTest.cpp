// The simulator with the bot on a level small enough to finish: the bot
// moves on when the level is complete, and the report times each level.
#include "shell/Simulator.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"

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
    // The bot moves on within a turn of the level's end.
    EXPECT_GE(second.startedAt, *first.completedAt);
    EXPECT_LE(second.startedAt - *first.completedAt, 2 * Bot::TurnSeconds);
    EXPECT_EQ(report.bot.nextLevels, static_cast<long>(report.levels.size()) - 1);

    // One row of 10 x 10 one-hit blocks per level.
    EXPECT_GE(report.blocksDestroyed, 100);
    EXPECT_EQ(report.state["level"]["lastStoryLevel"], report.levels.back().index);
    EXPECT_TRUE(report.firstWorkerAt);
    EXPECT_NE(report.ToText().find("level 1 " + first.name), std::string::npos) << report.ToText();
}

}  // namespace
}  // namespace stratum
