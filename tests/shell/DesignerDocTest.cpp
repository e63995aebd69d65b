// The designer's page tells the truth: every JSON example in
// docs/designer-data.md passes the validator, and every section of the game
// file has one. A level example is checked as a draft level file beside the
// shipped ones, a strata example joins the endless level's file; a game-file
// example replaces its sections in a copy of the shipped game.json.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/GameAssets.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

namespace stratum {
namespace {

using Json = nlohmann::ordered_json;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bodies of the page's ```json blocks, in page order.
std::vector<std::string> JsonBlocks(const std::string& page) {
    std::vector<std::string> blocks;
    const std::string open = "```json\n";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        const size_t begin = at + open.size();
        const size_t end = page.find("\n```", begin);
        if (end == std::string::npos) break;
        blocks.push_back(page.substr(begin, end - begin + 1));
        at = end + 4;
    }
    return blocks;
}

TEST(DesignerDocTest, EveryJsonExampleOnThePagePassesTheValidator) {
    const std::filesystem::path shipped = testing::ShippedAssetsDir();
    const std::filesystem::path page = std::filesystem::path(STRATUM_SOURCE_ASSETS).parent_path() / "docs" /
                                       "designer-data.md";
    const std::vector<std::string> blocks = JsonBlocks(ReadText(page));
    ASSERT_GE(blocks.size(), 10u) << page;
    const Json shippedGame = Json::parse(ReadText(shipped / "game.json"));

    std::set<std::string> sectionsShown;
    bool levelShown = false;
    bool strataShown = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE("example " + std::to_string(i + 1) + ":\n" + blocks[i]);
        const Json example = Json::parse(blocks[i], nullptr, false);
        ASSERT_TRUE(example.is_object()) << "each example is a whole JSON object";
        testing::ScratchDir scratch{"doc-example"};
        const std::filesystem::path assets = scratch.Path() / "assets";
        std::filesystem::copy(shipped, assets, std::filesystem::copy_options::recursive);
        if (example.contains("layers")) {
            levelShown = true;
            std::ofstream(assets / "levels" / "DocExample.json") << blocks[i];
        } else if (example.contains("strata")) {
            // Only the endless level may hold strata: the example joins its file.
            strataShown = true;
            const std::filesystem::path endless =
                assets / "levels" / (shippedGame["level"]["endlessLevel"].get<std::string>() + ".json");
            Json level = Json::parse(ReadText(endless));
            for (const auto& item : example.items()) level[item.key()] = item.value();
            std::ofstream(endless) << level.dump(2);
        } else {
            Json game = shippedGame;
            for (const auto& item : example.items()) {
                game[item.key()] = item.value();
                sectionsShown.insert(item.key());
            }
            std::ofstream(assets / "game.json") << game.dump(2);
        }
        const engine::DataReport report = GameAssets::Validate(assets);
        for (const engine::DataError& error : report.errors) ADD_FAILURE() << error.Message();
    }
    EXPECT_TRUE(levelShown);
    EXPECT_TRUE(strataShown);
    for (const auto& section : shippedGame.items())
        if (section.key() != "$schema") {
            EXPECT_TRUE(sectionsShown.count(section.key())) << section.key();
        }
}

}  // namespace
}  // namespace stratum
