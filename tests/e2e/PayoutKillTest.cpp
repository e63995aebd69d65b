// What a player is paid for an ad is on disk before the reply that reports
// it, so a game killed outright (SIGKILL, no chance to save on the way out)
// the moment after keeps it, and the outbox never holds an ad event for a
// payout the save has lost. Also what a crash or a damaged outbox leaves
// for the next start of the real executable.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

json AskOk(DriveProcess& drive, const json& request) {
    const json reply = drive.Ask(request);
    EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
    return reply;
}

json State(DriveProcess& drive) { return AskOk(drive, {{"op", "state"}})["state"]; }

double Amount(const json& currency) {
    return currency["mainPart"].get<double>() * std::pow(10.0, currency["powerPart"].get<int>());
}

// How often `name` appears in `stratum outbox` for the folder.
int OutboxCount(const std::filesystem::path& data, const std::string& name) {
    const RunResult printed = RunCommand(Executable() + " outbox --data-dir " + data.string());
    EXPECT_EQ(printed.exitCode, 0) << printed.output;
    int count = 0;
    for (std::size_t at = 0; (at = printed.output.find("\"name\":\"" + name + "\"", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

void Click(DriveProcess& drive, const std::string& path) {
    AskOk(drive, {{"op", "click"}, {"path", path}});
    AskOk(drive, {{"op", "step"}, {"seconds", 0.5}});
}

TEST(PayoutKillTest, AnAdsPayoutSurvivesAKillTheMomentAfter) {
    struct Case {
        const char* what;
        const char* event;
        std::function<void(DriveProcess&)> openOffer;  // up to the ad on screen
    };
    const Case cases[] = {
        {"the shop's crystals", "ads_crystalSHOP",
         [](DriveProcess& drive) {
             Click(drive, "UpBar/money/buttonShopMoney");
             Click(drive, "ShopScreen/card/ads/crystalAds/button");
         }},
        {"the level-up reward", "adsLVLup",
         [](DriveProcess& drive) {
             // The developer key adds points until the bar fills and the window opens.
             for (int i = 0; i < 10 && State(drive)["ui"]["windows"].empty(); ++i) {
                 AskOk(drive, {{"op", "key"}, {"key", "P"}});
                 AskOk(drive, {{"op", "step"}, {"seconds", 0.2}});
             }
             AskOk(drive, {{"op", "step"}, {"seconds", 0.5}});
             ASSERT_EQ(State(drive)["ui"]["windows"], json::array({"ExpirienceWindow"}));
             AskOk(drive, {{"op", "click"}, {"path", "ExpirienceWindow/buttonGetRewardAds"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("payout-kill");
        const std::filesystem::path data = dir.Path() / "data";
        const std::vector<std::string> args{"--data-dir", data.string(), "--seed", "5"};
        json paid;
        {
            DriveProcess drive(dir, args);
            ASSERT_TRUE(drive.Started());
            AskOk(drive, {{"op", "step"}, {"seconds", 1}});  // the ads load, the main screen fades in
            c.openOffer(drive);
            ASSERT_EQ(State(drive)["ads"]["showing"]["kind"], "rewarded");
            const json before = State(drive);
            AskOk(drive, {{"op", "ads"}, {"action", "reward"}});
            paid = State(drive);
            ::kill(drive.Pid(), SIGKILL);
            drive.Wait();
            ASSERT_NE(Amount(paid["money"]) + Amount(paid["crystal"]),
                      Amount(before["money"]) + Amount(before["crystal"]))
                << "the ad paid";
        }
        EXPECT_EQ(OutboxCount(data, c.event), 1);
        DriveProcess again(dir, args);
        ASSERT_TRUE(again.Started());
        const json kept = State(again);
        EXPECT_EQ(kept["money"], paid["money"]);
        EXPECT_EQ(kept["crystal"], paid["crystal"]);
        EXPECT_EQ(kept["experience"], paid["experience"]);
    }
}

// A crash in `sim` leaves its report in the run's folder, and the next game
// start sends it once; without a folder it goes to stderr.
TEST(PayoutKillTest, ASimThatCrashesLeavesAReport) {
    ScratchDir dir("sim-crash");
    const std::filesystem::path data = dir.Path() / "data";
    const std::string sim = Executable() + " sim --seconds 1000000 --bot --assets " + Assets();
    const RunResult crashed =
        RunCommand(sim + " --data-dir " + data.string() + " >/dev/null 2>&1 & pid=$!; sleep 1; kill -SEGV $pid; wait $pid");
    EXPECT_EQ(crashed.exitCode, 128 + SIGSEGV) << crashed.output;
    std::ifstream in(data / "crash-report.txt");
    const std::string report{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos) << report;

    DriveProcess drive(dir, {"--data-dir", data.string()});
    ASSERT_TRUE(drive.Started());
    AskOk(drive, {{"op", "quit"}});
    drive.Wait();
    EXPECT_EQ(OutboxCount(data, "CrashReport"), 1);
    EXPECT_FALSE(std::filesystem::exists(data / "crash-report.txt"));

    const RunResult bare = RunCommand(sim + " 2>&1 & pid=$!; sleep 1; kill -TRAP $pid; wait $pid");
    EXPECT_NE(bare.output.find("--- crash report ---"), std::string::npos) << bare.output.substr(0, 2000);
    EXPECT_NE(bare.output.find("signal: 5 SIGTRAP"), std::string::npos);
}

// `stratum outbox` says a damaged outbox is damaged; the next start moves it
// aside and keeps events in a new one.
TEST(PayoutKillTest, ADamagedOutboxIsNamedSoAndReplacedAtTheNextStart) {
    ScratchDir dir("outbox-damaged");
    const std::filesystem::path data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "outbox.db") << "hello\n";
    const RunResult printed = RunCommand(Executable() + " outbox --data-dir " + data.string());
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_NE(printed.output.find("damaged"), std::string::npos) << printed.output;

    {
        DriveProcess drive(dir, {"--data-dir", data.string(), "--seed", "5"});
        ASSERT_TRUE(drive.Started());
        AskOk(drive, {{"op", "step"}, {"seconds", 1}});
        Click(drive, "UpBar/money/buttonShopMoney");
        Click(drive, "ShopScreen/card/ads/crystalAds/button");
        AskOk(drive, {{"op", "ads"}, {"action", "reward"}});
        const json events = AskOk(drive, {{"op", "events"}})["events"];
        ASSERT_EQ(events.size(), 1u) << events.dump();
        EXPECT_EQ(events[0]["name"], "ads_crystalSHOP");
        AskOk(drive, {{"op", "quit"}});
        drive.Wait();
    }
    EXPECT_EQ(OutboxCount(data, "ads_crystalSHOP"), 1);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().starts_with("outbox.db.damaged-")) ++aside;
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace stratum::e2e
