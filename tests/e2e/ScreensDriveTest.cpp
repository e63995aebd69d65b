// The game's screens and windows in the real game, by clicks and the back
// key: what each main-screen button opens, the window stack as `state`
// reports it, what a click under a window or during a fade answers, and a
// new player's whole play-through, story levels into the endless one, by
// clicks alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

json Ui(DriveProcess& drive) {
    const json reply = drive.AskLine(R"({"op":"state"})");
    EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return reply.value("state", json::object()).value("ui", json::object());
}

std::vector<std::string> Windows(DriveProcess& drive) {
    std::vector<std::string> names;
    for (const json& w : Ui(drive).value("windows", json::array())) names.push_back(w.is_string() ? w.get<std::string>() : "?");
    return names;
}

json Clickable(DriveProcess& drive) { return drive.AskLine(R"({"op":"list"})").value("clickable", json::array()); }

// The path of the shown widget called `name`, empty when none is listed.
std::string Listed(DriveProcess& drive, const std::string& name) {
    for (const json& widget : Clickable(drive))
        if (widget.value("name", "") == name) return widget.value("path", "");
    return {};
}

void Step(DriveProcess& drive, double seconds) {
    ASSERT_EQ(drive.Ask(json{{"op", "step"}, {"seconds", seconds}}).value("ok", false), true);
}

// Steps the game a quarter second at a time, at most `steps` times, until the
// widget called `name` is listed; its path, empty when it never showed.
std::string WaitListed(DriveProcess& drive, const std::string& name, int steps) {
    std::string path;
    for (int i = 0; i < steps && path.empty(); ++i) {
        Step(drive, 0.25);
        path = Listed(drive, name);
    }
    return path;
}

// A click that a button takes; the reply.
json Click(DriveProcess& drive, const std::string& path) {
    const json reply = drive.Ask(json{{"op", "click"}, {"path", path}});
    EXPECT_EQ(reply.value("ok", false), true) << path << ": " << reply.dump();
    EXPECT_EQ(reply.value("interactable", false), true) << path << ": " << reply.dump();
    return reply;
}

void Escape(DriveProcess& drive) { ASSERT_EQ(drive.AskLine(R"({"op":"key","key":"Escape"})").value("ok", false), true); }

// Each clickable widget comes with the window pixel a click touches: a tap
// there hits that widget (or a part of it), as a finger on it would. A tap
// that opened something starts the next one on a new game.
TEST(ScreensDriveTest, EachListedWidgetIsHitByATapAtItsListedPlace) {
    ScratchDir dir("screens-places");
    const auto start = [&dir] {
        auto drive = std::make_unique<DriveProcess>(dir, std::vector<std::string>{"--ephemeral", "--seed", "3"});
        EXPECT_FALSE(WaitListed(*drive, "buttonWorker", 20).empty());
        Step(*drive, 1.0);  // the main screen has faded in
        return drive;
    };
    auto drive = start();
    const json widgets = Clickable(*drive);
    ASSERT_GT(widgets.size(), 5u);
    for (const json& widget : widgets) {
        const std::string path = widget.value("path", "");
        ASSERT_TRUE(widget.contains("x") && widget.contains("y")) << widget.dump();
        const json tap = drive->Ask(json{{"op", "tap"}, {"x", widget["x"]}, {"y", widget["y"]}});
        ASSERT_EQ(tap.value("ok", false), true) << tap.dump();
        const std::string hit = tap.value("hit", json()).is_string() ? tap["hit"].get<std::string>() : "";
        EXPECT_EQ(hit.rfind(path, 0), 0u) << path << " was listed at (" << widget["x"] << ", " << widget["y"]
                                          << "), where a tap hits " << hit;
        Step(*drive, 1.0);
        if (Clickable(*drive) != widgets) drive = start();
    }
}

TEST(ScreensDriveTest, EachButtonOpensItsWindowAndTheCloseButtonAndEscapeBothCloseIt) {
    ScratchDir dir("drive-screens");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(drive.Started());
    Step(drive, 1);
    EXPECT_EQ(Ui(drive)["screen"], "MainScreen");
    EXPECT_TRUE(Windows(drive).empty());
    EXPECT_EQ(Listed(drive, "buttonRoulette"), "") << "no roulette window, so no button that opens nothing";

    // A short path reaches the widget below the UI's roots.
    const json reply = Click(drive, "MainScreen/buttonSettings");
    EXPECT_EQ(reply["path"], "UI/Screens/MainScreen/buttonSettings");
    // While the window fades in no button reacts, its own neither, and the
    // reply says why.
    Step(drive, 0.05);
    const json during = drive.AskLine(R"({"op":"click","path":"SettingsWindow/card/buttonClose"})");
    EXPECT_EQ(during.value("ok", true), false);
    EXPECT_NE(during.value("error", "").find("fading"), std::string::npos) << during.dump();
    Step(drive, 0.5);
    EXPECT_EQ(Windows(drive), std::vector<std::string>{"SettingsWindow"});
    const json under = drive.AskLine(R"({"op":"click","path":"MainScreen/buttonWorker"})");
    EXPECT_EQ(under.value("ok", true), false);
    EXPECT_NE(under.value("error", "").find("is covered by"), std::string::npos) << under.dump();
    Escape(drive);
    Step(drive, 0.5);
    EXPECT_TRUE(Windows(drive).empty());
    EXPECT_EQ(Ui(drive)["screen"], "MainScreen");

    // Every window the main screen and the top bar open, closed once by its
    // close button and once by Escape.
    struct Opener {
        std::string button;
        std::string window;
    };
    for (const Opener& opener : {Opener{"MainScreen/buttonSettings", "SettingsWindow"},
                                 Opener{"MainScreen/buttonBombs", "BombsWindow"},
                                 Opener{"UpBar/money/buttonShopMoney", "ShopScreen"},
                                 Opener{"UpBar/crystal/buttonShopCrystal", "ShopScreen"}}) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(opener.button + (byKey ? " then Escape" : " then its close button"));
            Click(drive, opener.button);
            Step(drive, 0.5);
            ASSERT_EQ(Windows(drive), std::vector<std::string>{opener.window});
            if (byKey) {
                Escape(drive);
            } else {
                const std::string close = Listed(drive, "buttonClose");
                ASSERT_NE(close, "");
                EXPECT_EQ(close.rfind("UI/Windows/" + opener.window + "/", 0), 0u) << close;
                Click(drive, close);
            }
            Step(drive, 0.5);
            EXPECT_TRUE(Windows(drive).empty());
        }
    }

    // Under the shop the top bar's shop buttons show but do not react.
    Click(drive, "UpBar/money/buttonShopMoney");
    Step(drive, 0.5);
    for (const json& widget : Clickable(drive)) {
        if (widget["in"] == "topBar") {
            EXPECT_EQ(widget["interactable"], false) << widget.dump();
        }
    }
    Escape(drive);
    Step(drive, 0.5);

    // The screens: Escape and the back button both lead to the main screen.
    for (const std::string screen : {"UpgradeWindow", "GalleryScreen"}) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(screen + (byKey ? " then Escape" : " then its back button"));
            Click(drive, screen == "UpgradeWindow" ? "MainScreen/buttonUpgradeWindow" : "MainScreen/buttonGallery");
            Step(drive, 0.5);
            ASSERT_EQ(Ui(drive)["screen"], screen);
            if (byKey) {
                Escape(drive);
            } else {
                Click(drive, screen + "/buttonBack");
            }
            Step(drive, 0.5);
            EXPECT_EQ(Ui(drive)["screen"], "MainScreen");
        }
    }
    // On the main screen with no window Escape changes nothing.
    Escape(drive);
    Step(drive, 0.5);
    EXPECT_EQ(Ui(drive)["screen"], "MainScreen");
    EXPECT_TRUE(Windows(drive).empty());

    // The clock offer comes round within a rotation (every 6 s, for 1 s)
    // and opens the clock window.
    const std::string clock = WaitListed(drive, "buttonClock", 40);
    ASSERT_NE(clock, "") << "the clock offer never showed";
    Click(drive, clock);
    Step(drive, 0.5);
    EXPECT_EQ(Windows(drive), std::vector<std::string>{"ClockWindow"});
    Escape(drive);
    Step(drive, 0.5);

    // A gift falls every minute on the main screen; caught, it opens its window.
    const std::string gift = WaitListed(drive, "buttonGift", 280);
    ASSERT_NE(gift, "") << "no gift after a minute on the main screen";
    Click(drive, gift);
    Step(drive, 0.5);
    EXPECT_EQ(Windows(drive), std::vector<std::string>{"GiftWindow"});
    EXPECT_EQ(Listed(drive, "buttonGift"), "") << "caught, the gift is gone";
}

// The gallery, opened by its button on the main screen: the click sound, the
// paused showroom, and the top bar over it, whose plus buttons open the shop
// as they do on every other screen.
TEST(ScreensDriveTest, TheTopBarsShopButtonsAnswerFromTheGallery) {
    ScratchDir dir("drive-gallery-bar");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(drive.Started());
    Step(drive, 1);
    drive.AskLine(R"({"op":"sounds"})");
    Click(drive, "MainScreen/buttonGallery");
    const json heard = drive.AskLine(R"({"op":"sounds"})");
    ASSERT_FALSE(heard["sounds"].empty()) << heard.dump();
    EXPECT_EQ(heard["sounds"][0]["key"], "TapButton");
    Step(drive, 0.5);
    const json state = drive.AskLine(R"({"op":"state"})")["state"];
    EXPECT_EQ(state["ui"]["screen"], "GalleryScreen");
    EXPECT_EQ(state["treasures"]["galleryShown"], true);
    EXPECT_EQ(state["timeScale"], 0.0);
    for (const std::string plus : {"UpBar/money/buttonShopMoney", "UpBar/crystal/buttonShopCrystal"}) {
        SCOPED_TRACE(plus);
        Click(drive, plus);
        Step(drive, 0.5);
        EXPECT_EQ(Windows(drive), std::vector<std::string>{"ShopScreen"});
        Escape(drive);
        Step(drive, 0.5);
        EXPECT_TRUE(Windows(drive).empty());
        EXPECT_EQ(Ui(drive)["screen"], "GalleryScreen");
    }
    // The exhibit still turns by a drag below the bar.
    const json drag = drive.AskLine(R"({"op":"drag","path":"GalleryScreen/inputPanel","dx":200,"dy":0})");
    EXPECT_EQ(drag.value("ok", false), true) << drag.dump();
}

double Money(const json& state) {
    const json& money = state["money"];
    return money["mainPart"].get<double>() * std::pow(10.0, money["powerPart"].get<int>());
}

// A new player who uses only the mouse: clicks the widgets `list` shows and
// taps the pit. Each turn it takes one action, in this order: close an ad or
// a window (taking what the level-up window gives), press next level, wake
// the diggers, buy the cheapest track it can pay for (going to the upgrade
// screen for damage, stamina and critical chance, and back by its button),
// else tap the pit five times a second for a second. A window may open
// between the list and the click; the refused click is counted, not failed.
class MousePlayer {
public:
    explicit MousePlayer(DriveProcess& drive) : drive_(&drive) {}
    void Use(DriveProcess& drive) { drive_ = &drive; }

    // One turn after `seconds` of play; the state the turn was decided on.
    json Turn(double seconds) {
        EXPECT_EQ(drive_->Ask(json{{"op", "step"}, {"seconds", seconds}}).value("ok", false), true);
        const json state = drive_->AskLine(R"({"op":"state"})").value("state", json::object());
        if (!state.contains("level")) return state;
        if (!pressNextLevel && state["level"].value("complete", false)) return state;
        const json widgets = Clickable(*drive_);
        const auto find = [&widgets](auto pred) -> std::string {
            for (const json& w : widgets)
                if (w.value("interactable", false) && pred(w)) return w.value("path", "");
            return {};
        };
        std::string path = find([](const json& w) { return w["in"] == "ad"; });
        if (path.empty()) path = find([](const json& w) { return w["in"] == "window" && w["name"] == "buttonClose"; });
        if (path.empty()) path = find([](const json& w) { return w["name"] == "buttonNextLevel" || w["name"] == "buttonNewLevel"; });
        if (path.empty()) path = find([](const json& w) { return w["name"] == "buttonWake"; });
        if (path.empty()) path = Purchase(state);
        if (!path.empty()) {
            Click(path);
            return state;
        }
        for (int i = 0; i < 5; ++i) {
            const json tap = drive_->AskLine(R"({"op":"tap"})");
            if (!tap.value("ok", false)) {
                // A window came up over the pit.
                EXPECT_NE(tap.value("error", "").find("cover"), std::string::npos) << tap.dump();
                break;
            }
            drive_->AskLine(R"({"op":"step","seconds":0.2})");
            ++taps;
        }
        return state;
    }

    void Click(const std::string& path) {
        const json reply = drive_->Ask(json{{"op", "click"}, {"path", path}});
        if (reply.value("ok", false) && reply.value("interactable", false)) {
            ++clicks;
        } else {
            ++refused;
            // Only a window or fade that came in between may refuse a click.
            const std::string error = reply.value("error", "");
            EXPECT_TRUE(error.find("covered") != std::string::npos || error.find("fading") != std::string::npos)
                << path << ": " << reply.dump();
        }
    }

    // Off: a turn on a dug-out level does nothing.
    bool pressNextLevel = true;
    long clicks = 0, refused = 0, taps = 0;

private:
    std::string Purchase(const json& state) const {
        static const std::map<std::string, std::string> buttons{
            {"profit", "MainScreen/buttonProfit"},         {"speed", "MainScreen/buttonSpeed"},
            {"workers", "MainScreen/buttonWorker"},        {"damage", "UpgradeWindow/buttonDamage"},
            {"stamina", "UpgradeWindow/buttonStamina"},    {"criticalChance", "UpgradeWindow/buttonCriticalChance"}};
        const double money = Money(state);
        std::string cheapest;
        double lowest = 1e300;
        for (const auto& [track, t] : state["upgrades"].items()) {
            const double cost = t["cost"].get<double>();
            if (buttons.contains(track) && !t["atCap"].get<bool>() && cost <= money && cost < lowest) {
                lowest = cost;
                cheapest = track;
            }
        }
        const bool onUpgrades = state["ui"]["screen"] == "UpgradeWindow";
        const std::string button = cheapest.empty() ? "" : buttons.at(cheapest);
        const bool sold = button.rfind("UpgradeWindow/", 0) == 0;
        if (onUpgrades) return sold ? button : "UpgradeWindow/buttonBack";
        if (button.empty()) return {};
        return sold ? "MainScreen/buttonUpgradeWindow" : button;
    }

    DriveProcess* drive_;
};

// The five story levels in order, then the endless one, by clicks alone.
// Level 1 ends on the level-complete screen; the game quit there comes back
// to it, Escape does not leave it, and its button takes the player on. Takes
// about 40 s in the debug build.
// A player tapping the pit fast where the level-up window's Collect button
// will appear: the window opens under the taps and none of them collects it
// (the choice of its ad and crystal offers stays the player's); a tap well
// after it opened does.
TEST(ScreensDriveTest, ATapBurstWhileTheLevelUpWindowOpensNeverCollectsIt) {
    const auto openLevelUp = [](DriveProcess& drive, const std::function<void()>& between) {
        for (int i = 0; i < 20 && Windows(drive).empty(); ++i) {
            ASSERT_EQ(drive.Ask(json{{"op", "key"}, {"key", "P"}}).value("ok", false), true);
            between();
        }
        ASSERT_EQ(Windows(drive), std::vector<std::string>{"ExpirienceWindow"});
    };
    // Where Collect lies, from a first run.
    json collect;
    {
        ScratchDir dir("levelup-where");
        DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
        ASSERT_TRUE(drive.Started());
        Step(drive, 1.0);
        openLevelUp(drive, [&] { Step(drive, 0.2); });
        Step(drive, 0.5);
        collect = drive.Ask(json{{"op", "click"}, {"path", "ExpirienceWindow/buttonClose"}});
        ASSERT_TRUE(collect.contains("x"));
        Step(drive, 0.5);
        ASSERT_TRUE(Windows(drive).empty()) << "Collect lies at the point found";
    }
    ScratchDir dir("levelup-burst");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(drive.Started());
    Step(drive, 1.0);
    const json at{{"op", "tap"}, {"x", collect["x"]}, {"y", collect["y"]}};
    // A tap a frame, eight a tenth of a second: faster than any finger.
    const auto burst = [&](int taps) {
        for (int i = 0; i < taps; ++i) ASSERT_EQ(drive.Ask(at).value("ok", false), true);
    };
    openLevelUp(drive, [&] { burst(3); });
    // The window appeared under the finger in the key's frame, three taps
    // ago; the burst goes on past its fade's end, to 16 frames after it appeared.
    burst(13);
    EXPECT_EQ(Windows(drive), std::vector<std::string>{"ExpirienceWindow"}) << "a stray tap collected the window";
    const json sent = drive.Ask(json{{"op", "events"}});
    for (const json& event : sent.value("events", json::array()))
        EXPECT_NE(event.value("name", ""), "CloseLVLup");
    // A tap meant for it, once it has been up a moment, takes the reward;
    // in a new player's first minutes no interstitial follows.
    Step(drive, 0.3);
    burst(1);
    Step(drive, 0.5);
    EXPECT_TRUE(Windows(drive).empty());
    const json ads = drive.Ask(json{{"op", "state"}})["state"]["ads"];
    EXPECT_TRUE(ads["showing"].is_null()) << ads.dump();
    EXPECT_EQ(ads["canShowInterstitial"], true) << "no cooldown started: nothing was shown";
}

TEST(ScreensDriveTest, ClicksAloneTakeANewPlayerThroughTheFiveStoryLevelsIntoTheEndlessOne) {
    ScratchDir dir("drive-playthrough");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "11"};
    auto first = std::make_unique<DriveProcess>(dir, args);
    ASSERT_TRUE(first->Started());
    MousePlayer player(*first);
    player.pressNextLevel = false;

    json state;
    // About 800 s of play with the bot's habits; the bound is ten times that.
    for (int turn = 0; turn < 4000; ++turn) {
        state = player.Turn(2);
        ASSERT_TRUE(state["level"].is_object()) << state.dump();
        if (state["level"]["complete"].get<bool>()) break;
    }
    ASSERT_TRUE(state["level"]["complete"].get<bool>()) << "level 1 is still not dug out: " << state.dump();
    EXPECT_EQ(state["level"]["index"], 0);
    EXPECT_EQ(state["ui"]["screen"], "CompleteLevelScreen");

    EXPECT_EQ(first->AskLine(R"({"op":"quit"})").value("ok", false), true);
    EXPECT_EQ(first->Wait(), std::optional<int>(0));
    first.reset();
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    player.Use(again);
    player.pressNextLevel = true;
    Step(again, 1);
    EXPECT_EQ(Ui(again)["screen"], "CompleteLevelScreen");
    Escape(again);
    Step(again, 0.5);
    EXPECT_EQ(Ui(again)["screen"], "CompleteLevelScreen") << "its only way on is its button";
    for (const json& widget : Clickable(again))
        EXPECT_NE(widget["in"], "topBar") << "the shop buttons are hidden here: " << widget.dump();
    Click(again, "CompleteLevelScreen/buttonNextLevel");
    Step(again, 1);

    std::vector<std::string> seen;
    for (int turn = 0; turn < 30000; ++turn) {
        state = player.Turn(2);
        ASSERT_TRUE(state["level"].is_object()) << state.dump();
        const std::string name = state["level"]["name"];
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        if (state["level"]["index"] == -1) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Canyon", "Tundra", "Volcano", "CrystalCaves", "TheDeep"}));
    ASSERT_EQ(state["level"]["index"], -1) << "not in the endless level: " << state.dump();
    EXPECT_EQ(state["level"]["lastStoryLevel"], 4);
    EXPECT_EQ(state["ui"]["screen"], "MainScreen");

    // The endless level digs on.
    const int left = state["level"]["blocksLeft"];
    int fewest = left;
    for (int turn = 0; turn < 30; ++turn) fewest = std::min(fewest, player.Turn(2)["level"].value("blocksLeft", left));
    EXPECT_LT(fewest, left);
    EXPECT_GT(player.clicks, 100);
    EXPECT_LT(player.refused, player.clicks / 20) << "clicks the game refused";
}

}  // namespace
}  // namespace stratum::e2e
