// A treasure found by digging, end to end: the real game digs a level whose
// one treasure lies in the middle of the top row until the part flies in,
// then the gallery opens on it, paused, and closes again.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"
#include "engine/store/SettingsStore.h"
#include "support/StoredKeys.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

json State(DriveProcess& drive) {
    const json reply = drive.Ask(json{{"op", "state"}});
    EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return reply.value("state", json::object());
}

bool Shown(DriveProcess& drive, const std::string& parent, const std::string& child) {
    const json reply = drive.Ask(json{{"op", "list"}, {"path", parent}});
    for (const json& c : reply.value("children", json::array()))
        if (c.value("name", "") == child) return c.value("active", false);
    return false;
}

// Meadow's treasures become one, at `position` in the top row.
void BuryOneTreasureAt(const std::filesystem::path& meadow, const json& position) {
    json level = json::parse(std::ifstream(meadow));
    json treasure = level["treasuresParts"][0];
    treasure["position"] = position;
    treasure["colliders"] = json::array({{{"shape", "sphere"}, {"center", {0, 0, 0}}, {"radius", 0.45}}});
    level["treasuresParts"] = json::array({treasure});
    std::ofstream(meadow) << level.dump(2);
}

// Inside the top row's middle block.
void BuryOneTreasureUnderTheTopMiddleBlock(const std::filesystem::path& meadow) {
    BuryOneTreasureAt(meadow, {4, 11, 4});
}

TEST(TreasureDriveTest, DiggingFindsTheTreasureAndTheGalleryShowsIt) {
    ScratchDir dir("drive-treasure");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    BuryOneTreasureUnderTheTopMiddleBlock(dir.Path() / "assets" / "levels" / "Meadow.json");

    DriveProcess drive(dir, {"--ephemeral", "--seed", "5"}, (dir.Path() / "assets").string());
    ASSERT_TRUE(drive.Started());
    ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
    ASSERT_FALSE(Shown(drive, "UI/Screens/MainScreen/buttonGallery", "newObjectCheck"));

    // Workers dig; buy another now and then, until the part has landed.
    drive.AskLine(R"({"op":"sounds"})");
    drive.AskLine(R"({"op":"events"})");
    json state;
    bool found = false;
    int crunches = 0;
    const json kPeek = {{"method", "VibrateOneShot"}, {"milliseconds", 70}, {"amplitude", 140}};
    for (int turn = 0; turn < 40 && !found; ++turn) {
        drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
        drive.AskLine(R"({"op":"step","seconds":5})");
        state = State(drive);
        found = !state["treasures"]["categories"][0]["found"].empty() && state["treasures"]["flying"] == 0;
        const json heard = drive.AskLine(R"({"op":"sounds"})");
        const json felt = drive.AskLine(R"({"op":"events"})");
        for (const json& sound : heard["sounds"])
            if (sound.value("key", "") == "rockDig") {
                ++crunches;
                // The find's peek comes with its crunch.
                EXPECT_TRUE(std::ranges::count(felt["vibrations"], kPeek) >= 1) << felt.dump();
            }
    }
    ASSERT_TRUE(found) << state.dump();
    EXPECT_EQ(crunches, 1);
    EXPECT_EQ(state["treasures"]["categories"][0]["found"], json::array({0}));
    EXPECT_TRUE(Shown(drive, "UI/Screens/MainScreen/buttonGallery", "newObjectCheck"));

    const json click = drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonGallery"})");
    ASSERT_EQ(click.value("interactable", false), true) << click.dump();
    drive.AskLine(R"({"op":"step","seconds":1})");
    state = State(drive);
    EXPECT_EQ(state["ui"]["screen"], "GalleryScreen") << state.dump();
    EXPECT_EQ(state["treasures"]["galleryShown"], true);
    EXPECT_EQ(state["treasures"]["shownCategory"], 0);
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_FALSE(Shown(drive, "UI/Screens/MainScreen/buttonGallery", "newObjectCheck"));
    const json prefs = drive.Ask(json{{"op", "prefs"}}).value("prefs", json::object());
    bool saved = false;
    for (const auto& [key, value] : prefs.items())
        if (key.ends_with("Treasure_0_0")) saved = value.value("value", 0) == 1;
    EXPECT_TRUE(saved) << prefs.dump();

    // A swipe on the category row, begun on the centred button, brings the next category.
    drive.AskLine(R"({"op":"sounds"})");
    const json swipe =
        drive.AskLine(R"({"op":"drag","path":"UI/Screens/GalleryScreen/categories/buttonCategory0","dx":-400,"dy":0})");
    ASSERT_EQ(swipe.value("ok", false), true) << swipe.dump();
    drive.AskLine(R"({"op":"step","seconds":2})");
    state = State(drive);
    EXPECT_EQ(state["treasures"]["shownCategory"], 1) << state.dump();
    const json swished = drive.AskLine(R"({"op":"sounds"})");
    ASSERT_FALSE(swished["sounds"].empty());
    EXPECT_EQ(swished["sounds"][0]["key"], "category");

    drive.AskLine(R"({"op":"click","path":"UI/Screens/GalleryScreen/buttonBack"})");
    drive.AskLine(R"({"op":"step","seconds":1})");
    state = State(drive);
    EXPECT_EQ(state["ui"]["screen"], "MainScreen");
    EXPECT_EQ(state["treasures"]["galleryShown"], false);
    EXPECT_GT(state["timeScale"].get<double>(), 0.0);
}

// The part is saved as its flight starts: a game killed outright (no chance
// to save on the way out) while the part is still in the air finds it again at
// the next start.
TEST(TreasureDriveTest, AGameKilledWhileThePartFliesKeepsIt) {
    ScratchDir dir("drive-treasure-kill");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    BuryOneTreasureUnderTheTopMiddleBlock(dir.Path() / "assets" / "levels" / "Meadow.json");
    const std::string assets = (dir.Path() / "assets").string();
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "5"};
    {
        DriveProcess drive(dir, args, assets);
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
        // Frame by frame, so the game is killed in the very frame the flight
        // starts, well inside the store's one-second write-behind.
        json state;
        bool inFlight = false;
        for (int frame = 0; frame < 12000 && !inFlight; ++frame) {
            if (frame % 300 == 0) drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
            drive.AskLine(R"({"op":"step","frames":1})");
            state = State(drive);
            inFlight = state["treasures"]["flying"] == 1;
        }
        ASSERT_TRUE(inFlight) << state.dump();
        ASSERT_TRUE(state["treasures"]["categories"][0]["found"].empty()) << state.dump();
        // Half a second of the player's time for the disk to catch up; no
        // frame runs meanwhile, so only what the flight's start handed over
        // can be there.
        ::usleep(500000);
        ::kill(drive.Pid(), SIGKILL);
        drive.Wait();
    }
    DriveProcess again(dir, args, assets);
    ASSERT_TRUE(again.Started());
    again.AskLine(R"({"op":"step","frames":2})");
    EXPECT_EQ(State(again)["treasures"]["categories"][0]["found"], json::array({0}));
}

double Money(const json& state) {
    return state["money"]["mainPart"].get<double>() * std::pow(10.0, state["money"]["powerPart"].get<int>());
}

// A level-up window that a treasure's flight has set aside, when the game is
// killed outright mid-flight, is offered again at the next start and pays
// once; a kill right after its Collect neither loses the payment nor offers
// it again.
TEST(TreasureDriveTest, ALevelUpSetAsideByAFlightSurvivesAKillAndPaysOnce) {
    ScratchDir dir("drive-levelup-kill");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    BuryOneTreasureUnderTheTopMiddleBlock(dir.Path() / "assets" / "levels" / "Meadow.json");
    const std::string assets = (dir.Path() / "assets").string();
    const std::filesystem::path data = dir.Path() / "data";
    const std::vector<std::string> args{"--data-dir", data.string(), "--seed", "5"};
    {
        // A save a few blocks short of the first level-up, which then comes
        // before the find.
        std::filesystem::create_directories(data);
        const auto seeded = engine::SettingsStore::OpenFile((data / "settings.db").string());
        seeded->SetInt("Stratum" + std::string(stratum::testing::StoredKey::CurrentExpirience), 195);
        ASSERT_TRUE(seeded->Flush());
    }
    json state;
    {
        DriveProcess drive(dir, args, assets);
        ASSERT_TRUE(drive.Started());
        // The first digger, free.
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
        drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
        bool levelUp = false;
        bool inFlight = false;
        // Quarter seconds until the window is up, then frame by frame, so the
        // kill comes in the very frame the flight starts.
        for (int turn = 0; turn < 20000 && !inFlight; ++turn) {
            drive.Ask(levelUp ? json{{"op", "step"}, {"frames", 1}} : json{{"op", "step"}, {"seconds", 0.25}});
            state = State(drive);
            levelUp = levelUp || state["ui"]["windows"] == json::array({"ExpirienceWindow"});
            inFlight = state["treasures"]["flying"] == 1;
        }
        ASSERT_TRUE(levelUp && inFlight) << "the level-up came before the find: " << state.dump();
        ASSERT_EQ(state["ui"]["windows"], json::array()) << "set aside for the flight";
        ASSERT_EQ(state["experience"]["level"], 1);
        ::kill(drive.Pid(), SIGKILL);
        drive.Wait();
    }
    const std::filesystem::path meadow = dir.Path() / "assets" / "levels" / "Meadow.json";
    const double reward = json::parse(std::ifstream(meadow))["coefficientExpirienceMoney"].get<double>() * 2 * 2;
    double paid = 0.0;
    {
        DriveProcess again(dir, args, assets);
        ASSERT_TRUE(again.Started());
        again.AskLine(R"({"op":"step","seconds":1})");
        state = State(again);
        ASSERT_EQ(state["ui"]["windows"], json::array({"ExpirienceWindow"})) << "offered again";
        EXPECT_EQ(state["experience"]["level"], 1);
        EXPECT_EQ(state["treasures"]["categories"][0]["found"], json::array({0}));
        const double before = Money(state);
        const json click = again.AskLine(R"({"op":"click","path":"ExpirienceWindow/buttonClose"})");
        ASSERT_EQ(click.value("ok", false), true) << click.dump();
        state = State(again);
        paid = Money(state);
        // The reward, and at most what the diggers dug in the click's frame.
        EXPECT_GE(paid - before, reward);
        EXPECT_LT(paid - before, 2 * reward) << "paid once";
        EXPECT_EQ(state["ui"]["windows"], json::array());
        ::kill(again.Pid(), SIGKILL);
        again.Wait();
    }
    DriveProcess last(dir, args, assets);
    ASSERT_TRUE(last.Started());
    last.AskLine(R"({"op":"step","seconds":1})");
    state = State(last);
    EXPECT_EQ(state["ui"]["windows"], json::array()) << "never offered twice";
    EXPECT_GE(Money(state), paid) << "the payment survived the kill";
    EXPECT_EQ(state["experience"]["level"], 1);
}

// Bombs that go off together in one long frame: the part one of them finds
// is written to disk at once, in the middle of the frame, and the blocks the
// earlier bombs of that frame destroyed must go with it as dug, since the
// same write holds their money. Killed outright then, the next start has
// neither lost nor paid twice any block: the money missing is exactly that
// of the blocks that came back.
TEST(TreasureDriveTest, APartFoundMidFrameTakesTheBlocksDugBeforeItToDisk) {
    ScratchDir dir("drive-midframe-find");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    // Off the middle block, which the first bomb takes alone in the click's frame.
    BuryOneTreasureAt(dir.Path() / "assets" / "levels" / "Meadow.json", {5, 11, 5});
    const std::string assets = (dir.Path() / "assets").string();
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "5"};
    json before;
    json killed;
    {
        DriveProcess drive(dir, args, assets);
        ASSERT_TRUE(drive.Started());
        drive.AskLine(R"({"op":"step","seconds":0.5})");
        drive.AskLine(R"({"op":"click","path":"MainScreen/buttonBombs"})");
        drive.AskLine(R"({"op":"step","seconds":0.5})");
        ASSERT_EQ(State(drive)["ui"]["windows"], json::array({"BombsWindow"}));
        drive.AskLine(R"({"op":"click","path":"BombsWindow/card/buttonCrystal"})");
        before = State(drive);
        ASSERT_EQ(before["treasures"]["flying"], 0);
        // A third of a second in one frame: about ten bombs, one of them on the part.
        ASSERT_EQ(drive.AskLine(R"({"op":"step","frames":1,"dt":0.3})").value("ok", false), true);
        killed = State(drive);
        ASSERT_EQ(killed["treasures"]["flying"], 1) << killed.dump();
        // Half a second for the disk; no frame runs meanwhile.
        ::usleep(500000);
        ::kill(drive.Pid(), SIGKILL);
        drive.Wait();
    }
    const double dug = before["level"]["blocksLeft"].get<double>() - killed["level"]["blocksLeft"].get<double>();
    ASSERT_GE(dug, 3) << "the part's block and others before and after it, all in the top row";
    const double perBlock = (Money(killed) - Money(before)) / dug;
    ASSERT_GT(perBlock, 0.0);

    DriveProcess again(dir, args, assets);
    ASSERT_TRUE(again.Started());
    const json kept = State(again);  // before any frame digs on
    const json prefs = again.Ask(json{{"op", "prefs"}}).value("prefs", json::object());
    bool found = false;
    for (const auto& [key, value] : prefs.items())
        if (key.ends_with("Treasure_0_0")) found = value.value("value", 0) == 1;
    EXPECT_TRUE(found) << "the part";
    const double cameBack = kept["level"]["blocksLeft"].get<double>() - killed["level"]["blocksLeft"].get<double>();
    // The part's block itself fell after the write, and so did the bombs after it.
    EXPECT_GE(cameBack, 1);
    EXPECT_LT(cameBack, dug);
    EXPECT_NEAR(Money(killed) - Money(kept), cameBack * perBlock, 0.01 * perBlock)
        << "each block that came back is unpaid on disk, and no other is";
}

// The main screen's storm button: a rewarded ad pays the designer's lightning
// time; the first storm shows its hint, and every tap then strikes with a
// thunder crack and hides the hint.
TEST(TreasureDriveTest, TheStormButtonPaysLightningThatTapsStrike) {
    ScratchDir dir("drive-lightning");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(drive.Started());
    drive.AskLine(R"({"op":"step","seconds":1})");
    const json click = drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonLightning"})");
    ASSERT_EQ(click.value("interactable", false), true) << click.dump();
    drive.AskLine(R"({"op":"step","seconds":6})");
    ASSERT_EQ(drive.AskLine(R"({"op":"ads","action":"reward"})").value("ok", false), true);
    drive.AskLine(R"({"op":"step","frames":2})");
    json state = State(drive);
    const json storm = state["bonuses"]["bonusLightning"];
    ASSERT_EQ(storm.size(), 1u) << state.dump();
    EXPECT_GT(storm[0]["timer"].get<double>(), 29.0);
    EXPECT_NE(state["lightning"]["target"], nullptr);
    EXPECT_TRUE(Shown(drive, "UI/Screens/MainScreen", "lightHand"));
    drive.AskLine(R"({"op":"sounds"})");

    for (int i = 0; i < 3; ++i) {
        drive.AskLine(R"({"op":"tap"})");
        drive.AskLine(R"({"op":"step","frames":2})");
    }
    int cracks = 0;
    const json heard = drive.AskLine(R"({"op":"sounds"})");
    for (const json& sound : heard["sounds"])
        if (sound.value("key", "").starts_with("storm")) ++cracks;
    EXPECT_EQ(cracks, 3) << heard.dump();
    EXPECT_FALSE(Shown(drive, "UI/Screens/MainScreen", "lightHand"));

    // Once the storm has passed, a tap strikes nothing.
    drive.AskLine(R"({"op":"step","seconds":31})");
    EXPECT_TRUE(State(drive)["bonuses"]["bonusLightning"].empty());
    drive.AskLine(R"({"op":"sounds"})");
    drive.AskLine(R"({"op":"tap"})");
    const json after = drive.AskLine(R"({"op":"sounds"})");
    for (const json& sound : after["sounds"])
        EXPECT_FALSE(sound.value("key", "").starts_with("storm")) << sound.dump();
}

}  // namespace
}  // namespace stratum::e2e
