// The fresh start end to end: a saved game three strata down the endless
// level trades its run by clicks, quits, and the restarted game is back at
// Meadow with the lasting multiplier, its blocks paying that much more than a
// new game's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"
#include "engine/store/SqliteBackend.h"
#include "support/StoredKeys.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;
namespace Key = stratum::testing::StoredKey;

// Runs the real executable in drive mode over JSON requests and compares income per dug block
// between two games. A save is written straight into the settings database, then one process takes
// the trade and quits. A second process on the same data folder measures its income, and an
// ephemeral control game measures the plain one. The helpers wrap single requests, and the
// readings come from the `state`, `prefs` and `list` replies.
constexpr const char* kMain = "UI/Screens/MainScreen/";

// Writes what an earlier session left: the endless level, stratum 3, after
// the whole story, a run that earned 10^17 (10^0.8 points, about 6.31).
void SeedSaveInTheDeep(const std::filesystem::path& data) {
    // The folder has to exist before the database is opened in it, since no game has run here yet.
    std::filesystem::create_directories(data);
    auto backend = engine::SqliteBackend::Open((data / "settings.db").string());
    ASSERT_NE(backend, nullptr);
    // The run's earnings are split into a main part and a power of ten: 100 * 10^15 = 10^17.
    const std::vector<std::pair<std::string, engine::SettingsValue>> keys{
        {std::string(Key::IndexCurrentLevel), -1},   {std::string(Key::IndexLastStoryLevel), 4},
        {std::string(Key::Stratum), 3},              {std::string(Key::CurrentProfitLevel), 20},
        {std::string(Key::CountWorkers), 10},        {std::string(Key::RunEarnedMainPart), 100.0f},
        {std::string(Key::RunEarnedPowerPart), 15},
    };
    // The batch holds pointers to these values, so the vector is filled completely first (growing
    // it would move them) and must outlive the Write.
    std::vector<std::pair<std::string, engine::SettingsValue>> prefixed;
    for (const auto& [key, value] : keys) prefixed.emplace_back("Stratum" + key, value);
    engine::SettingsBatch batch;
    for (const auto& [key, value] : prefixed) batch.writes.emplace_back(key, &value);
    ASSERT_TRUE(backend->Write(batch, true));
}

// A refused request is recorded as a failure but does not stop the test; the caller still gets the
// reply.
json Ok(DriveProcess& drive, const json& request) {
    const json reply = drive.Ask(request);
    EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
    return reply;
}

json State(DriveProcess& drive) { return Ok(drive, {{"op", "state"}}).value("state", json::object()); }

// Stored keys carry the same "Stratum" prefix the seeding adds. A missing key gives nullopt, which
// the callers turn into 0 so that their comparison fails.
std::optional<double> StoredFloat(DriveProcess& drive, std::string_view key) {
    const json prefs = Ok(drive, {{"op", "prefs"}}).value("prefs", json::object());
    const auto it = prefs.find("Stratum" + std::string(key));
    if (it == prefs.end()) return std::nullopt;
    return it->value("value", 0.0);
}

// The path of the clickable widget named `name` shown now, empty when none.
std::string Clickable(DriveProcess& drive, const std::string& name) {
    const json reply = Ok(drive, {{"op", "list"}});
    for (const json& c : reply.value("clickable", json::array())) {
        const std::string path = c.value("path", "");
        // The length check comes first because the subtraction is unsigned and would wrap for a
        // path shorter than the name.
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
            return path;
    }
    return {};
}

// Expects a state that has "money"; 2.5 with power 3 gives 2500.
double Money(const json& state) {
    const json& m = state["money"];
    return m.value("mainPart", 0.0) * std::pow(10.0, m.value("powerPart", 0));
}

// Buys the first (free) worker and digs for a while; the money earned per
// block destroyed.
double MoneyPerBlock(DriveProcess& drive) {
    const json before = State(drive);
    Ok(drive, {{"op", "click"}, {"path", std::string(kMain) + "buttonWorker"}});
    Ok(drive, {{"op", "step"}, {"seconds", 40}});
    const json after = State(drive);
    // Counts blocks by the drop in blocksLeft, which holds only while the same level lasts through
    // the 40 seconds.
    const int dug = before["level"].value("blocksLeft", 0) - after["level"].value("blocksLeft", 0);
    EXPECT_GT(dug, 0) << after.dump();
    // With nothing dug the result is 0 instead of a division by zero, and the control's check for
    // a positive value then fails.
    return dug > 0 ? (Money(after) - Money(before)) / dug : 0.0;
}

TEST(FreshStartDriveTest, TakenByClicksItOutlivesARestartAndMeadowPaysMore) {
    ScratchDir dir("drive-fresh-start");
    const std::filesystem::path data = dir.Path() / "data";
    SeedSaveInTheDeep(data);
    const double points = std::pow(10.0, 0.8);
    // About 6.31 points give 1 + 2 * 6.31 = 13.62.
    const double lasting = 1.0 + 2.0 * points;  // one point is worth +2

    {
        DriveProcess drive(dir, {"--data-dir", data.string(), "--seed", "3"});
        ASSERT_TRUE(drive.Started());
        Ok(drive, {{"op", "step"}, {"seconds", 1}});
        json state = State(drive);
        // Proves the seeded save was loaded; the default of 0 makes a missing index fail here.
        ASSERT_EQ(state["level"].value("index", 0), -1) << state.dump();
        ASSERT_EQ(state["level"].value("stratum", 0), 3);

        Ok(drive, {{"op", "click"}, {"path", std::string(kMain) + "buttonFreshStart"}});
        Ok(drive, {{"op", "step"}, {"seconds", 0.5}});
        const std::string trade = Clickable(drive, "buttonTrade");
        ASSERT_FALSE(trade.empty()) << Ok(drive, {{"op", "list"}}).dump();
        const json click = Ok(drive, {{"op", "click"}, {"path", trade}});
        // An accepted click is not enough, the button must also have been able to react.
        EXPECT_EQ(click.value("interactable", false), true) << click.dump();
        Ok(drive, {{"op", "step"}, {"seconds", 1}});

        state = State(drive);
        EXPECT_EQ(state["level"].value("name", ""), "Meadow") << state.dump();
        // The default is -1 so that a missing field cannot pass as stratum 0.
        EXPECT_EQ(state["level"].value("stratum", -1), 0);
        EXPECT_EQ(Money(state), 0.0);
        EXPECT_NEAR(StoredFloat(drive, Key::FreshStartPoints).value_or(0), points, 1e-4);
        EXPECT_NEAR(StoredFloat(drive, Key::FreshStartMultiplier).value_or(0), lasting, 1e-4);
        Ok(drive, {{"op", "quit"}});
        // The first process must have ended before the next one opens the same data folder.
        EXPECT_EQ(drive.Wait(), 0);
    }

    double traded = 0.0;
    {
        DriveProcess drive(dir, {"--data-dir", data.string(), "--seed", "3"});
        ASSERT_TRUE(drive.Started());
        Ok(drive, {{"op", "step"}, {"seconds", 1}});
        const json state = State(drive);
        EXPECT_EQ(state["level"].value("name", ""), "Meadow") << state.dump();
        EXPECT_NEAR(StoredFloat(drive, Key::FreshStartMultiplier).value_or(0), lasting, 1e-4);
        traded = MoneyPerBlock(drive);
    }

    ScratchDir fresh("drive-fresh-start-control");
    DriveProcess control(fresh, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(control.Started());
    Ok(control, {{"op", "step"}, {"seconds", 1}});
    const double plain = MoneyPerBlock(control);
    ASSERT_GT(plain, 0.0);
    // The tolerance is one percent of the multiplier, so a ratio from about 13.49 to 13.76 passes.
    // Both games use seed 3 and the same steps, which leaves the multiplier as the intended
    // difference.
    EXPECT_NEAR(traded / plain, lasting, lasting * 0.01) << traded << " against " << plain;
}

}  // namespace
}  // namespace stratum::e2e
