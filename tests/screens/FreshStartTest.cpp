// The fresh start on the game's own scene: offered from the endless level on,
// cancelled, asked twice, taken; what it keeps and what restarts; the trade
// as one store transaction, whatever write a kill comes at; the multiplier
// kept by a restart and paid on every block.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ScreenScene.h"
#include "economy/FreshStart.h"
#include "screens/BackKey.h"
#include "engine/store/SettingsBackend.h"
#include "screens/FreshStartWindow.h"
#include "support/StoredKeys.h"

namespace stratum::test {
namespace {

namespace Key = testing::StoredKey;
using Value = engine::SettingsValue;

// What reached the disk, one batch per store write.
struct Batch {
    bool clearAll = false;
    std::vector<std::string> deletes;
    std::vector<std::pair<std::string, Value>> writes;
};

class RecordingBackend final : public engine::SettingsBackend {
public:
    explicit RecordingBackend(std::vector<Batch>& log) : log_(log) {}
    std::vector<std::pair<std::string, Value>> Load() override { return {}; }
    bool Write(const engine::SettingsBatch& batch, bool) override {
        Batch copy{batch.clearAll, {}, {}};
        for (std::string_view key : batch.deletes) copy.deletes.emplace_back(key);
        for (const auto& [key, value] : batch.writes) copy.writes.emplace_back(std::string(key), *value);
        log_.push_back(std::move(copy));
        return true;
    }

private:
    std::vector<Batch>& log_;
};

// The file as a kill after the first `count` writes leaves it.
std::map<std::string, Value> OnDisk(const std::vector<Batch>& log, size_t count) {
    std::map<std::string, Value> disk;
    for (size_t i = 0; i < count; ++i) {
        if (log[i].clearAll) disk.clear();
        for (const std::string& key : log[i].deletes) disk.erase(key);
        for (const auto& [key, value] : log[i].writes) disk[key] = value;
    }
    return disk;
}

class FreshStartTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        store = [this](engine::World& w) {
            w.SetStore(std::make_unique<engine::SettingsStore>(std::make_unique<RecordingBackend>(log)));
            // This run earned 10^17: (10^17 / 1B)^0.1 = 10^0.8 points, about 6.31: x13.62.
            w.store().SetFloat(Prefixed(Key::RunEarnedMainPart), 100.0f);
            w.store().SetInt(Prefixed(Key::RunEarnedPowerPart), 15);
            if (points) w.store().SetFloat(Prefixed(Key::FreshStartPoints), *points);
        };
    }
    std::string Prefixed(std::string_view key) const { return "Stratum" + std::string(key); }
    // The endless level, three strata down, with five profit levels and three workers.
    void BootInTheDeep() {
        Boot({{std::string(Key::IndexCurrentLevel), -1},
              {std::string(Key::IndexLastStoryLevel), 1},
              {std::string(Key::Stratum), 3},
              {std::string(Key::CurrentProfitLevel), 5},
              {std::string(Key::CountWorkers), 3}});
        fresh = engine::FindObjectOfType<FreshStart>();
        ASSERT_NE(fresh, nullptr);
    }
    engine::Button* MainButton(const char* name) {
        engine::Transform* t = main->gameObject().transform().Find(name);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    FreshStartWindow* Window() { return engine::FindObjectOfType<FreshStartWindow>(); }

    std::vector<Batch> log;
    FreshStart* fresh = nullptr;
    std::optional<float> points;  // saved before the boot when set
};

// With the shipped data (one point is worth +2 on the multiplier).
const float kPoints = static_cast<float>(std::pow(10.0, 0.8));
const float kOffer = 1.0f + 2.0f * kPoints;

TEST(FreshStartRule, PointsAddUpSoEachTradeOfTheSameRunGivesLess) {
    FreshStartData data;  // base 1B, exponent 0.1, one point +1 (the code's defaults)
    EXPECT_EQ(FreshStart::PointsFor(Number(1'000'000'000), data), 0.0f) << "nothing up to the base";
    EXPECT_NEAR(FreshStart::PointsFor(Number::Raw(100.0f, 15), data), kPoints, 1e-4);
    // Earnings past what a float holds still give their points.
    EXPECT_NEAR(FreshStart::PointsFor(Number::Raw(100.0f, 100), data), std::pow(10.0, 9.3), 1e4);
    EXPECT_EQ(FreshStart::MultiplierFor(0.0f, data), 1.0f);
    // Two runs of the same earnings: 1 + 2p, not (1 + p)^2.
    EXPECT_NEAR(FreshStart::MultiplierFor(2 * kPoints, data), 1.0f + 2 * kPoints, 1e-4);
    data.pointValue = 0.5f;
    EXPECT_NEAR(FreshStart::MultiplierFor(4.0f, data), 3.0f, 1e-6);
}

TEST(FreshStartRule, ThePointValueIsReadAndABadOneNamed) {
    const auto read = [](const char* pointValue) {
        return LongGameData::Parse(std::string(R"({"freshStart": {"base": {"mainPart": 1, "powerPart": 9},
            "exponent": 0.2, "minimumOffer": 3, "pointValue": )") + pointValue + "}}",
                                   "game.json");
    };
    const auto good = read("0.5");
    ASSERT_TRUE(good);
    EXPECT_FLOAT_EQ(good.Value().freshStart.pointValue, 0.5f);
    EXPECT_FLOAT_EQ(good.Value().freshStart.minimumOffer, 3.0f);
    for (const char* bad : {"0", "-1", "1001"}) {
        const auto refused = read(bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.Error().field, "freshStart.pointValue") << bad;
    }
}

TEST_F(FreshStartTest, OfferedInTheEndlessLevelCancelledAskedTwiceTakenOnce) {
    BootInTheDeep();
    EXPECT_TRUE(fresh->Open());
    EXPECT_NEAR(fresh->Offer(), kOffer, 1e-4);
    ASSERT_TRUE(Active(&MainButton("buttonFreshStart")->gameObject()));

    // Opened and closed: nothing changes.
    Press(MainButton("buttonFreshStart"));
    FreshStartWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Active(&window->gameObject()));
    EXPECT_EQ(TextOf(window->offerView), "x13.62");
    EXPECT_EQ(TextOf(window->lastingView), "Lasting profit x1.00 -> x13.62");
    Press(BackKey::FindButton(window->gameObject(), BackKey::CloseButtonName));
    EXPECT_FALSE(Active(&window->gameObject()));
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_FALSE(Stored(Key::FreshStartCount));
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 5);

    // Taken: twice asked, once traded.
    const Number moneyBefore = money->CurrentValue();
    Give(5000);
    Press(MainButton("buttonFreshStart"));
    window->ButtonTrade();
    window->ButtonTrade();
    Frames(20);
    EXPECT_EQ(fresh->Count(), 1);
    EXPECT_NEAR(fresh->Multiplier(), kOffer, 1e-4);
    EXPECT_NEAR(UpgradeManager::LastingMultiplier(), kOffer, 1e-4);
    EXPECT_FALSE(fresh->Open());
    EXPECT_FALSE(Active(&window->gameObject()));
    // What restarts.
    EXPECT_EQ(generator->CurrentLevel()->name, "First");
    EXPECT_EQ(generator->Stratum(), 0);
    EXPECT_FALSE(Stored(Key::Stratum));
    EXPECT_EQ(money->CurrentValue(), Number(0)) << moneyBefore.ToString();
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 0);
    EXPECT_EQ(UpgradeManager::CountWorkers(), 0);
    EXPECT_FALSE(Active(&MainButton("buttonFreshStart")->gameObject()));
    // The money sinks stay open: the new run's story has money to spare.
    EXPECT_TRUE(Active(&MainButton("buttonSinks")->gameObject()));
    // What is kept: crystals.
    EXPECT_EQ(crystal->CurrentValue(), Number(10));
}

TEST_F(FreshStartTest, AKillAtAnyStoreWriteLeavesTheRunWhollyTradedOrUntouched) {
    BootInTheDeep();
    Seconds(2.0);
    ASSERT_TRUE(fresh->Take());
    Seconds(3.0);
    world->ApplicationQuit();
    ASSERT_GE(log.size(), 3u);

    const auto intAt = [this](const std::map<std::string, Value>& disk, std::string_view key) -> std::optional<int> {
        const auto it = disk.find(Prefixed(key));
        if (it == disk.end() || !std::holds_alternative<int32_t>(it->second)) return std::nullopt;
        return std::get<int32_t>(it->second);
    };
    int tradedFrom = -1;
    for (size_t k = 0; k <= log.size(); ++k) {
        SCOPED_TRACE("killed after write " + std::to_string(k));
        const std::map<std::string, Value> disk = OnDisk(log, k);
        const bool traded = intAt(disk, Key::FreshStartCount) == 1;
        if (traded && tradedFrom < 0) tradedFrom = static_cast<int>(k);
        if (!traded) {
            // Nothing of the trade: the run as it was (or not written yet).
            EXPECT_EQ(tradedFrom, -1) << "a trade on the disk was undone by a later write";
            EXPECT_NE(intAt(disk, Key::IndexCurrentLevel), std::optional<int>(0));
            EXPECT_NE(intAt(disk, Key::CurrentProfitLevel), std::optional<int>(0));
            EXPECT_FALSE(disk.contains(Prefixed(Key::FreshStartMultiplier)));
            EXPECT_FALSE(disk.contains(Prefixed(Key::FreshStartPoints)));
            continue;
        }
        // All of it.
        EXPECT_EQ(intAt(disk, Key::IndexCurrentLevel), 0);
        EXPECT_EQ(intAt(disk, Key::IndexLastStoryLevel), 0);
        EXPECT_EQ(intAt(disk, Key::CurrentProfitLevel), 0);
        EXPECT_EQ(intAt(disk, Key::CountWorkers), 0);
        EXPECT_FALSE(disk.contains(Prefixed(Key::Stratum)));
        ASSERT_TRUE(disk.contains(Prefixed(Key::FreshStartMultiplier)));
        EXPECT_NEAR(std::get<float>(disk.at(Prefixed(Key::FreshStartMultiplier))), kOffer, 1e-4);
        ASSERT_TRUE(disk.contains(Prefixed(Key::FreshStartPoints)));
        EXPECT_NEAR(std::get<float>(disk.at(Prefixed(Key::FreshStartPoints))), kPoints, 1e-4);
    }
    EXPECT_GT(tradedFrom, 0) << "the trade never reached the disk";
}

TEST_F(FreshStartTest, ARestartKeepsTheMultiplierAndTheFirstLevelPaysMore) {
    BootInTheDeep();
    ASSERT_TRUE(fresh->Take());
    Frames(10);
    Restart();
    fresh = engine::FindObjectOfType<FreshStart>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NEAR(fresh->Multiplier(), kOffer, 1e-4);
    EXPECT_EQ(generator->CurrentLevel()->name, "First");
    // A block of the first level pays its 10 times the lasting multiplier.
    const Number before = money->CurrentValue();
    generator->DeleteBlock(generator->GetNearestBlock(generator->GetLastLevel()));
    EXPECT_EQ(money->CurrentValue() - before, Number(10) * kOffer * 1.0f);
    // The top bar says so.
    engine::Transform* badge = upBar->gameObject().transform().Find("lastingMultiplier");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(Active(&badge->gameObject()));
    EXPECT_EQ(badge->gameObject().GetComponent<engine::Text>()->text, "x13.62 profit");
}

TEST_F(FreshStartTest, ASecondTradeAddsItsPointsAndMultipliesProfitByLess) {
    points = 2 * kPoints;  // two runs like this one already traded
    BootInTheDeep();
    EXPECT_NEAR(fresh->Multiplier(), 1.0f + 4 * kPoints, 1e-4);
    // The same run now gives its points on top: 1 + 6p over 1 + 4p, not x13.62.
    EXPECT_NEAR(fresh->Offer(), (1.0f + 6 * kPoints) / (1.0f + 4 * kPoints), 1e-4);
    EXPECT_FALSE(fresh->CanTake()) << "below the minimum offer the trade stays closed";
    EXPECT_FALSE(fresh->Take());
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_NEAR(fresh->Points(), 2 * kPoints, 1e-4);
}

TEST_F(FreshStartTest, ASaveWithAMultiplierAndNoPointsKeepsItsMultiplier) {
    store = [this, inner = store](engine::World& w) {
        inner(w);
        w.store().SetFloat(Prefixed(Key::FreshStartMultiplier), 3.5f);
    };
    BootInTheDeep();
    EXPECT_NEAR(fresh->Points(), 1.25f, 1e-6);
    EXPECT_NEAR(fresh->Multiplier(), 3.5f, 1e-6);
    EXPECT_NEAR(UpgradeManager::LastingMultiplier(), 3.5f, 1e-6);
}

}  // namespace
}  // namespace stratum::test
