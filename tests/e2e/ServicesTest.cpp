// The services end to end: a run that crashes leaves a report that the next
// start sends into the outbox, `stratum outbox` prints what was sent, and a
// player earns bonuses by clicks, for an ad and for crystals.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

std::vector<json> Outbox(const ScratchDir& dir) {
    const RunResult run = RunCommand(Executable() + " outbox --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<json> lines;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<json> Named(const std::vector<json>& lines, const std::string& name) {
    std::vector<json> found;
    for (const json& line : lines)
        if (line.value("name", "") == name) found.push_back(line);
    return found;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServicesEndToEnd, ACrashedRunLeavesAReportThatTheNextStartSendsOnce) {
    ScratchDir dir("crash");
    {
        DriveProcess drive(dir, {"--data-dir", dir.Path().string()});
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":1})").value("ok", false), true);
        ::kill(drive.Pid(), SIGSEGV);
        ASSERT_EQ(drive.Wait(), -1) << "ended by the signal, not by an exit";
    }
    const std::filesystem::path report = dir.Path() / "crash-report.txt";
    ASSERT_TRUE(std::filesystem::exists(report));
    const std::string text = ReadAll(report);
    EXPECT_NE(text.find("signal: 11 SIGSEGV"), std::string::npos) << text;
    EXPECT_NE(text.find("build: Stratum"), std::string::npos) << text;
    EXPECT_TRUE(Named(Outbox(dir), "CrashReport").empty()) << "not sent until the next start";

    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove(dir.Path() / "drive-stderr.log");
        DriveProcess drive(dir, {"--data-dir", dir.Path().string()});
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
        ASSERT_EQ(drive.Wait(), 0);
        const std::string log = ReadAll(dir.Path() / "drive-stderr.log");
        const bool mentions = log.find("the previous run ended by signal 11 SIGSEGV") != std::string::npos;
        EXPECT_EQ(mentions, run == 0) << "logged on the first start after the crash only:\n" << log;
    }
    EXPECT_FALSE(std::filesystem::exists(report));
    const std::vector<json> reports = Named(Outbox(dir), "CrashReport");
    ASSERT_EQ(reports.size(), 1u);
    const json& parameters = reports[0]["parameters"];
    ASSERT_TRUE(parameters.is_array());
    EXPECT_EQ(parameters[0], json({{"name", "signal"}, {"value", "11 SIGSEGV"}}));
    EXPECT_FALSE(parameters[3]["value"].get<std::string>().empty()) << "a backtrace";
}

// A player, by clicks alone: the shop's speed bonus for an ad, the same
// bonus for all 10 crystals, 5 crystals for an ad; then the bombs window,
// whose ad closed early pays nothing and whose crystal key pays with the
// last 5. What was earned shows in the state and in the outbox, in order.
// The flow, not the shipped prices: a copy of the data sells the first
// speed bonus for the 10 crystals a new player starts with.
TEST(ServicesEndToEnd, AnAdAndCrystalsEarnTheShopsBonusesAndTheBombs) {
    ScratchDir dir("earn");
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::copy(Assets(), assets, std::filesystem::copy_options::recursive);
    {
        std::ifstream in(assets / "game.json");
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        const std::string offer = R"({"costCrystal": 100, "value": 2, "seconds": 300})";
        const size_t at = text.find(offer);  // the speed row comes before the damage row
        ASSERT_NE(at, std::string::npos) << "the shipped file changed; update this copy";
        text.replace(at, offer.size(), R"({"costCrystal": 10, "value": 2, "seconds": 300})");
        std::ofstream(assets / "game.json") << text;
    }
    DriveProcess drive(dir, {"--data-dir", dir.Path().string(), "--seed", "5"}, assets.string());
    ASSERT_TRUE(drive.Started());
    const auto ask = [&drive](const json& request) {
        const json reply = drive.Ask(request);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
        return reply;
    };
    const auto state = [&] { return ask({{"op", "state"}})["state"]; };
    // A click, then the frames of the fade it starts.
    const auto click = [&](const std::string& path) {
        ask({{"op", "click"}, {"path", path}});
        ask({{"op", "step"}, {"seconds", 0.5}});
    };
    const auto crystals = [&] { return state()["crystal"]["mainPart"].get<double>(); };
    const auto speedBonus = [&] { return state()["bonuses"]["bonusSpeed"]; };

    ask({{"op", "step"}, {"seconds", 1}});  // the ads load, the main screen fades in
    ASSERT_EQ(state()["ads"]["rewardedAvailable"], true);
    ASSERT_EQ(crystals(), 10);

    click("UpBar/money/buttonShopMoney");
    ASSERT_EQ(state()["ui"]["windows"], json::array({"ShopScreen"}));
    click("ShopScreen/card/ads/speedAds/button");
    ASSERT_EQ(state()["ads"]["showing"]["kind"], "rewarded");
    EXPECT_TRUE(speedBonus().empty()) << "nothing before the ad has paid";
    ask({{"op", "ads"}, {"action", "reward"}});
    json speed = speedBonus();
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0]["value"], 2.0);
    EXPECT_NEAR(speed[0]["timer"].get<double>(), 300.0, 1.0);

    click("ShopScreen/card/speed/offer0/button");
    EXPECT_EQ(crystals(), 0);
    speed = speedBonus();
    ASSERT_EQ(speed.size(), 1u) << "the same multiplier runs on";
    EXPECT_NEAR(speed[0]["timer"].get<double>(), 600.0, 2.0);

    ask({{"op", "step"}, {"seconds", 1}});  // the next ad loads
    click("ShopScreen/card/ads/crystalAds/button");
    ask({{"op", "ads"}, {"action", "reward"}});
    EXPECT_EQ(crystals(), 5);
    click("ShopScreen/card/buttonClose");
    ASSERT_EQ(state()["ui"]["windows"], json::array());

    const double blocks = state()["level"]["blocksLeft"].get<double>();
    click("MainScreen/buttonBombs");
    ASSERT_EQ(state()["ui"]["windows"], json::array({"BombsWindow"}));
    ask({{"op", "step"}, {"seconds", 1}});
    click("BombsWindow/card/buttonAds");
    ask({{"op", "ads"}, {"action", "close"}});  // before the countdown ends
    json now = state();
    EXPECT_EQ(now["ui"]["windows"], json::array({"BombsWindow"})) << "an unpaid ad leaves the window open";
    EXPECT_EQ(now["level"]["blocksLeft"].get<double>(), blocks);
    click("BombsWindow/card/buttonCrystal");
    ask({{"op", "step"}, {"seconds", 3}});  // the bombs go off one after another
    now = state();
    EXPECT_EQ(now["crystal"]["mainPart"], 0.0);
    EXPECT_EQ(now["ui"]["windows"], json::array());
    EXPECT_LT(now["level"]["blocksLeft"].get<double>(), blocks);

    ASSERT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
    ASSERT_EQ(drive.Wait(), 0);
    std::vector<std::string> earned;
    for (const json& line : Outbox(dir)) {
        const std::string name = line.value("name", "");
        if (name.rfind("ads", 0) == 0 || name.rfind("SHOP", 0) == 0 || name.rfind("Cristal", 0) == 0)
            earned.push_back(name);
    }
    EXPECT_EQ(earned, (std::vector<std::string>{"ads_speedSHOP", "SHOP_2time300", "ads_crystalSHOP", "CristalBomb"}));
}

// A reward window's ad taken by clicks pays its window, and only its window
// closes: the game runs on during the ad, and a level-up window that opens
// over the bombs window meanwhile stays up, to pay when its own button is
// pressed.
TEST(ServicesEndToEnd, AWindowsAdPaysAndClosesThatWindowEvenUnderALevelUp) {
    ScratchDir dir("ad-under-levelup");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "5"});
    ASSERT_TRUE(drive.Started());
    const auto ask = [&drive](const json& request) {
        const json reply = drive.Ask(request);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
        return reply;
    };
    const auto state = [&] { return ask({{"op", "state"}})["state"]; };
    const auto money = [&] {
        const json m = state()["money"];
        return m["mainPart"].get<double>() * std::pow(10.0, m["powerPart"].get<int>());
    };
    ask({{"op", "step"}, {"seconds", 1}});
    ask({{"op", "events"}});
    ask({{"op", "click"}, {"path", "MainScreen/buttonBombs"}});
    ask({{"op", "step"}, {"seconds", 0.5}});
    const double blocks = state()["level"]["blocksLeft"].get<double>();
    ask({{"op", "click"}, {"path", "BombsWindow/card/buttonAds"}});
    ASSERT_EQ(state()["ads"]["showing"]["kind"], "rewarded");
    for (int i = 0; i < 10 && state()["ui"]["windows"].size() < 2; ++i) {
        ask({{"op", "key"}, {"key", "P"}});
        ask({{"op", "step"}, {"seconds", 0.2}});
    }
    ask({{"op", "step"}, {"seconds", 0.5}});
    ASSERT_EQ(state()["ui"]["windows"], json::array({"ExpirienceWindow", "BombsWindow"})) << "top first";
    EXPECT_EQ(state()["level"]["blocksLeft"].get<double>(), blocks) << "nothing before the ad has paid";

    ask({{"op", "ads"}, {"action", "reward"}});
    EXPECT_EQ(state()["ui"]["windows"], json::array({"ExpirienceWindow"}));
    ask({{"op", "step"}, {"seconds", 3}});  // the bombs go off one after another
    EXPECT_LT(state()["level"]["blocksLeft"].get<double>(), blocks) << "the bombs went off";
    const double before = money();
    ask({{"op", "click"}, {"path", "ExpirienceWindow/buttonClose"}});
    EXPECT_GT(money(), before) << "the level-up reward is paid";
    EXPECT_EQ(state()["ui"]["windows"], json::array());

    std::vector<std::string> names;
    const json sent = ask({{"op", "events"}});
    for (const json& event : sent["events"]) names.push_back(event.value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"adsBomb", "CloseLVLup"}));
}

// The main screen's ad offers by clicks: x3 coins for 300 s, and the damage
// and speed offers of the rotation (x2 for 120 s), each hidden once taken,
// each paid only by the ad's reward and reported by its own event.
TEST(ServicesEndToEnd, TheMainScreensAdOffersPayTheirBonusesAndSendTheirEvents) {
    ScratchDir dir("main-offers");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "5"});
    ASSERT_TRUE(drive.Started());
    const auto ask = [&drive](const json& request) {
        const json reply = drive.Ask(request);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
        return reply;
    };
    const auto bonus = [&](const char* name) { return ask({{"op", "state"}})["state"]["bonuses"][name]; };
    const auto shown = [&](const std::string& name) {
        const json list = ask({{"op", "list"}});
        for (const json& widget : list["clickable"])
            if (widget.value("name", "") == name) return true;
        return false;
    };
    ask({{"op", "step"}, {"seconds", 1}});
    ask({{"op", "events"}});
    struct Offer {
        const char* button;
        const char* bonus;
        double value;
        double seconds;
        const char* event;
        bool rotates;
    };
    for (const Offer& offer : {Offer{"buttonGetBonusProfitMultiplier", "bonusProfitMultiplier", 3, 300, "adsX3coins", false},
                               Offer{"buttonDamageBonus", "bonusDamage", 2, 120, "adsX2Damage", true},
                               Offer{"buttonSpeedBonus", "bonusSpeed", 2, 120, "adsX2Speed", true}}) {
        SCOPED_TRACE(offer.button);
        // A rotating offer shows for a second every six; the ad loads meanwhile.
        for (int i = 0; i < 40 && !shown(offer.button); ++i) ask({{"op", "step"}, {"seconds", 0.25}});
        ASSERT_TRUE(shown(offer.button));
        ask({{"op", "click"}, {"path", std::string("MainScreen/") + offer.button}});
        EXPECT_TRUE(bonus(offer.bonus).empty()) << "nothing before the ad has paid";
        ask({{"op", "ads"}, {"action", "reward"}});
        const json paid = bonus(offer.bonus);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0]["value"], offer.value);
        EXPECT_NEAR(paid[0]["timer"].get<double>(), offer.seconds, 1.0);
        if (offer.rotates) {
            EXPECT_FALSE(shown(offer.button)) << "taken, the offer goes";
        }
        std::vector<std::string> names;
        const json sent = ask({{"op", "events"}});
        for (const json& event : sent["events"]) names.push_back(event.value("name", ""));
        EXPECT_EQ(names, std::vector<std::string>{offer.event});
        ask({{"op", "step"}, {"seconds", 1}});  // the next ad loads
    }
}

// With no ad to show, the shop's ad keys wait and take no touch; they answer
// once an ad has loaded. A crystal key the balance cannot pay still answers,
// with the not-enough notification and nothing taken.
TEST(ServicesEndToEnd, AdKeysWaitForAnAdAndAnUnaffordableKeyStillAnswers) {
    ScratchDir dir("keys");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "5"});
    ASSERT_TRUE(drive.Started());
    const auto ask = [&drive](const json& request) { return drive.Ask(request); };
    const auto adKey = [&] {
        const json list = ask({{"op", "list"}});
        for (const json& widget : list["clickable"])
            if (widget["path"] == "UI/Windows/ShopScreen/card/ads/speedAds/button") return widget;
        return json();
    };
    ASSERT_EQ(ask({{"op", "ads"}, {"action", "configure"}, {"fillRate", 0.0}})["ok"], true);
    ask({{"op", "step"}, {"seconds", 1}});
    ASSERT_EQ(ask({{"op", "click"}, {"path", "UpBar/crystal/buttonShopCrystal"}})["ok"], true);
    ask({{"op", "step"}, {"seconds", 0.5}});
    EXPECT_EQ(adKey()["interactable"], false);
    EXPECT_EQ(ask({{"op", "click"}, {"path", "ShopScreen/card/ads/speedAds/button"}})["ok"], false);

    ASSERT_EQ(ask({{"op", "ads"}, {"action", "configure"}, {"fillRate", 1.0}})["ok"], true);
    ask({{"op", "step"}, {"seconds", 4.5}});  // the load tried again after 3 s, then asked within 1 s
    EXPECT_EQ(adKey()["interactable"], true);

    ASSERT_EQ(ask({{"op", "click"}, {"path", "ShopScreen/card/speed/offer1/button"}})["ok"], true) << "25 of 10";
    const json state = ask({{"op", "state"}})["state"];
    EXPECT_EQ(state["crystal"]["mainPart"], 10.0);
    EXPECT_EQ(state["ui"]["notification"], "not enough crystals");
    EXPECT_TRUE(state["bonuses"]["bonusSpeed"].empty());
}

// The level-up window by clicks: the plain reward, the reward for an ad and
// the one for crystals pay the same sum times their multipliers (designer
// data), in coins, and each sends its own event.
TEST(ServicesEndToEnd, TheLevelUpRewardPaysCoinsForCollectAnAdOrCrystals) {
    std::ifstream file(std::filesystem::path(Assets()) / "game.json");
    const json expirience = json::parse(file)["progression"]["expirience"];
    struct Case {
        const char* button;
        bool ad;
        double multiplier;
        double crystalsLeft;
        const char* event;
    };
    const Case cases[] = {
        {"ExpirienceWindow/buttonClose", false, 1.0, 10.0, "CloseLVLup"},
        {"ExpirienceWindow/buttonGetRewardAds", true, expirience["multiplierAds"].get<double>(), 10.0, "adsLVLup"},
        {"ExpirienceWindow/buttonGetRewardCrystal", false, expirience["multiplierCrystal"].get<double>(),
         10.0 - expirience["costCrystal"].get<double>(), "CristalLVLup"},
    };
    double plain = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ScratchDir dir("levelup");
        DriveProcess drive(dir, {"--ephemeral", "--seed", "5"});
        ASSERT_TRUE(drive.Started());
        const auto ask = [&drive](const json& request) {
            const json reply = drive.Ask(request);
            EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
            return reply;
        };
        const auto money = [&] {
            const json m = ask({{"op", "state"}})["state"]["money"];
            return m["mainPart"].get<double>() * std::pow(10.0, m["powerPart"].get<int>());
        };
        ask({{"op", "step"}, {"seconds", 1}});
        ask({{"op", "events"}});
        // The developer key adds points until the bar fills and the window opens.
        for (int i = 0; i < 10 && ask({{"op", "state"}})["state"]["ui"]["windows"].empty(); ++i) {
            ask({{"op", "key"}, {"key", "P"}});
            ask({{"op", "step"}, {"seconds", 0.2}});
        }
        ask({{"op", "step"}, {"seconds", 0.5}});
        ASSERT_EQ(ask({{"op", "state"}})["state"]["ui"]["windows"], json::array({"ExpirienceWindow"}));
        const double before = money();

        ask({{"op", "click"}, {"path", c.button}});
        if (c.ad) {
            EXPECT_EQ(money(), before) << "nothing before the ad has paid";
            ask({{"op", "ads"}, {"action", "reward"}});
        }
        const double gained = money() - before;
        const json state = ask({{"op", "state"}})["state"];
        EXPECT_EQ(state["ui"]["windows"], json::array()) << "the window closes once it has paid";
        EXPECT_EQ(state["crystal"]["mainPart"].get<double>(), c.crystalsLeft);
        if (c.multiplier == 1.0) plain = gained;
        ASSERT_GT(plain, 0.0);
        EXPECT_NEAR(gained, plain * c.multiplier, plain * 1e-4) << "the sum times " << c.multiplier;

        std::vector<std::string> names;
        const json sent = ask({{"op", "events"}});
        for (const json& event : sent["events"]) names.push_back(event.value("name", ""));
        EXPECT_EQ(names, std::vector<std::string>{c.event});
    }
}

TEST(ServicesEndToEnd, TheOutboxOfAnEmptyDirectoryIsEmptyAndNothingIsCreated) {
    ScratchDir dir("outbox-empty");
    EXPECT_TRUE(Outbox(dir).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outbox.db"));
}

}  // namespace
}  // namespace stratum::e2e
