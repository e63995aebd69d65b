// Experience: points and levels with their bar, label and saved keys, the
// level-up window, and the three rewards with their payments, sounds and
// analytics events, in a small scene with the saved keys, both currencies,
// the level generator and recording sound, ads and analytics services.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/ExpirienceManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "level/LevelSaver.h"
#include "services/AdsManager.h"
#include "services/IAds.h"
#include "support/AnalyticsProbe.h"
#include "support/Journal.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"
#include "support/ScratchDir.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

namespace StoredKey = testing::StoredKey;

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Entries = std::vector<std::pair<std::string, engine::SettingsStore::Value>>;
using testing::Journal;
using testing::LevelBuilder;
using testing::RecordingAudio;

// Holds the rewarded ad's callback until the test lets the player earn it.
class FakeAds : public IAds {
public:
    void InitAds() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    // Keeps one callback; a later ad replaces one not yet earned.
    void ShowRewarded(std::function<void()> callback) override { pending = std::move(callback); }
    bool IsRewardedAvailable() override { return true; }
    // The callback is taken out and `pending` emptied before the call. A second Earn() therefore
    // does nothing, and an ad requested from inside the callback stays pending instead of being
    // wiped afterwards.
    void Earn() {
        auto callback = std::move(pending);
        pending = {};
        if (callback) callback();
    }
    std::function<void()> pending;
};

// On the window: the level the manager has when the window comes up.
class WindowProbe : public engine::Component {
public:
    void OnEnable() override {
        // Records the level at the moment of activation, which tells whether the window opened
        // before or after the level rose. Checking the level afterwards could not show that order.
        if (manager) levelsSeen.push_back(manager->Level());
    }
    ExpirienceManager* manager = nullptr;
    std::vector<int> levelsSeen;
};

class ExpirienceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override {
        engine::Log::SetCapture({});
        // The world is declared before the journal and would otherwise be destroyed after it,
        // leaving the recording services with a pointer to a dead journal during their own
        // destruction.
        world.reset();
    }

    // A fresh World on `saved`, with the scene built and awakened as a
    // scene load does it (in execution order), and its first frame run.
    void Boot(const Entries& saved = {}) {
        world.reset();
        world.emplace();
        for (const auto& [key, value] : saved) world->store().Set(key, value);
        world->RegisterScene("Main", [this](engine::SceneSteps& steps) { steps.Add([this] { Build(); }); });
        world->LoadScene("Main");
        world->Step(1.0 / 60.0);
    }
    void Build() {
        engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>().nameProject = "Stratum";
        auto& audio = engine::GameObject::Create("Audio").AddComponent<RecordingAudio>();
        audio.journal = &journal;
        analyticsProbe.Attach([this](std::string line) { journal.push_back(std::move(line)); }, true);
        ads = &engine::GameObject::Create("Ads").AddComponent<FakeAds>();
        AdsManager::InitAds(*ads);

        money = &engine::GameObject::Create("Money").AddComponent<Currency>();
        crystal = &engine::GameObject::Create("Crystal").AddComponent<Currency>();
        crystal->startValue = Number::Raw(10.0f, 0);
        auto& currencies = engine::GameObject::Create("Currencies").AddComponent<CurrencyManager>();
        currencies.money = money;
        currencies.crystal = crystal;

        generator = &engine::GameObject::Create("LevelGenerator").AddComponent<LevelGenerator>();
        generator->size = {2, 2};
        // Different coefficients, so the reward shows which level it read.
        generator->levels = {LevelBuilder("First").Pays(10).Layer(3).ExpirienceCoefficient(firstCoefficient),
                             LevelBuilder("Second").Pays(10).Layer(3).ExpirienceCoefficient(50)};
        generator->endlessLevel = LevelBuilder("Endless").Pays(10).Layer(3).ExpirienceCoefficient(7);
        if (keepDugState) generator->levelSaver = &engine::GameObject::Create("LevelSaver").AddComponent<LevelSaver>();

        bar = &engine::GameObject::Create("Bar").AddComponent<engine::Image>();
        label = &engine::GameObject::Create("Label").AddComponent<engine::Text>();
        window = &engine::GameObject::Create("Window");
        window->SetActive(false);
        probe = &window->AddComponent<WindowProbe>();
        manager = &engine::GameObject::Create("Expirience").AddComponent<ExpirienceManager>();
        manager->barDefault = "barDefault";
        manager->barMax = "barMax";
        manager->expirienceBar = bar;
        manager->expirienceLevelText = label;
        manager->expirienceWindow = window;
        probe->manager = manager;
    }
    // Plays the second story level, with `points` at experience `level`.
    static Entries Saved(int level, int points) {
        return {{"StratumindexCurrentLevel", 1},
                {"StratumExpirienceLevel", level},
                {"StratumCurrentExpirience", points}};
    }
    // Boots one point short of a level-up with the dug state kept, then plays
    // on with the settings in `file`.
    void BootOnFileBeforeALevelUp(const std::string& file) {
        keepDugState = true;
        Boot({{"StratumCurrentExpirience", 199}});
        world->SetStore(engine::SettingsStore::OpenFile(file));
    }
    // A restart from what `file` holds now: no frame has ended, nobody quit.
    void RestartFromFile(const std::string& file) {
        const std::optional<Entries> onDisk = engine::SqliteBackend::ReadFile(file);
        ASSERT_TRUE(onDisk.has_value());
        world->SetStore(std::make_unique<engine::SettingsStore>());
        Boot(*onDisk);
    }
    std::optional<int> StoredInt(std::string_view key) { return world->store().GetInt("Stratum" + std::string(key)); }
    void AddPoints(int count) {
        for (int i = 0; i < count; ++i) manager->AddExpirience();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    stratum::testing::AnalyticsProbe analyticsProbe;  // outlives the World
    std::optional<engine::World> world;
    int firstCoefficient = 999;
    bool keepDugState = false;  // the generator saves and loads its dug state
    Journal journal;
    FakeAds* ads = nullptr;
    Currency* money = nullptr;
    Currency* crystal = nullptr;
    LevelGenerator* generator = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* window = nullptr;
    WindowProbe* probe = nullptr;
    ExpirienceManager* manager = nullptr;
};

TEST_F(ExpirienceManagerTest, TheTwoHundredthPointOpensTheWindowThenRaisesTheLevel) {
    EXPECT_EQ(label->text, "lvl 1");
    EXPECT_EQ(bar->sprite, "barDefault");
    EXPECT_EQ(bar->fillAmount, 0.0f);
    AddPoints(50);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(StoredInt(StoredKey::CurrentExpirience), 50);
    AddPoints(149);
    EXPECT_FALSE(window->ActiveSelf());

    journal.clear();
    manager->AddExpirience();
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(probe->levelsSeen, (std::vector<int>{0})) << "the window comes up before the level rises";
    EXPECT_EQ(journal, (Journal{"play expirience"}));
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_EQ(label->text, "lvl 2");
    EXPECT_EQ(manager->CurrentExpirience(), 0);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(StoredInt(StoredKey::ExpirienceLevel), 1);
    EXPECT_EQ(StoredInt(StoredKey::CurrentExpirience), 0);
}

// Level 8 is the highest. The label shows the level plus one, so level 7 reads "lvl 8", and level
// 8 reads "max" instead of a number.
TEST_F(ExpirienceManagerTest, TheLastLevelShowsMaxWithAFullBarAndOpensNoMoreWindows) {
    Boot(Saved(7, 199));
    EXPECT_EQ(label->text, "lvl 8");
    manager->AddExpirience();
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(manager->Level(), 8);
    EXPECT_EQ(label->text, "max");
    EXPECT_EQ(bar->sprite, "barMax");
    EXPECT_EQ(bar->fillAmount, 1.0f);

    // The window is closed first so that a new opening would be noticed. The 450 points below
    // would pass the 200-point threshold twice if levels still rose.
    manager->GetRewardClose();
    ASSERT_FALSE(window->ActiveSelf());
    journal.clear();
    AddPoints(450);
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager->Level(), 8);
    EXPECT_EQ(manager->CurrentExpirience(), 450) << "the points keep growing at the highest level";
    EXPECT_EQ(bar->fillAmount, 1.0f);
}

// The bar is first filled from the points alone, as if below the highest level: 0 / 200 is empty
// even at level 8, and 900 / 200 = 4.5 is held at 1. The label and sprite do follow the saved
// level.
TEST_F(ExpirienceManagerTest, StartUpReadsThePointsWhileTheLevelIsStillZero) {
    struct Case {
        const char* name;
        int level;
        int points;
        float fill;
        const char* text;
        const char* sprite;
    };
    const Case cases[] = {
        {"at max with no points: empty until the next point", 8, 0, 0.0f, "max", "barMax"},
        {"at max with many points: the bar cannot pass full", 8, 900, 1.0f, "max", "barMax"},
        {"midway", 3, 100, 0.5f, "lvl 4", "barDefault"},
        {"damaged store: negative values read as 0", -4, -20, 0.0f, "lvl 1", "barDefault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(Saved(c.level, c.points));
        EXPECT_EQ(bar->fillAmount, c.fill);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(bar->sprite, c.sprite);
    }
    // The first new point refreshes the bar with the level known, so it jumps from empty to full
    // although 1 / 200 would be nearly empty.
    Boot(Saved(8, 0));
    manager->AddExpirience();
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(ExpirienceManagerTest, RewardsPayTheBaseRewardTimesTheirFactor) {
    struct Case {
        const char* name;
        // The manager and ads arrive as arguments because the table is built before the loop, and
        // each Boot replaces both objects; captured pointers would go stale.
        std::function<void(ExpirienceManager&, FakeAds&)> take;
        int crystalsHeld;
        int money;          // paid
        int crystalsLeft;
        bool windowStays;
        Journal journal;    // sounds and events
    };
    // At level 1 of the second story level (coefficient 50): 50 x 2 x 2 = 200.
    const Case cases[] = {
        {"close", [](ExpirienceManager& m, FakeAds&) { m.GetRewardClose(); }, 10, 200, 10, false, {}},
        {"ad, earned",
         [](ExpirienceManager& m, FakeAds& ads) {
             // Asking for the ad pays nothing and leaves the window up; payment, event and closing
             // wait for the callback that Earn() runs. The next case leaves Earn() out and expects
             // no change.
             m.GetRewardAds();
             ads.Earn();
         },
         10, 600, 10, false, {"event adsLVLup X=1 Y=1"}},
        {"ad, not earned", [](ExpirienceManager& m, FakeAds&) { m.GetRewardAds(); }, 10, 0, 10, true, {}},
        {"crystals", [](ExpirienceManager& m, FakeAds&) { m.GetRewardCrystal(); }, 10, 1000, 5, false,
         {"sound SpentCrystal", "sound TapButton", "event CristalLVLup X=1 Y=0"}},
        {"crystals, exactly enough", [](ExpirienceManager& m, FakeAds&) { m.GetRewardCrystal(); }, 5, 1000, 0,
         false, {"sound SpentCrystal", "sound TapButton", "event CristalLVLup X=1 Y=0"}},
        {"crystals, too few", [](ExpirienceManager& m, FakeAds&) { m.GetRewardCrystal(); }, 4, 0, 4, true,
         {"sound NotEnoughCrystal"}},
    };
    // The factors on the base of 200 are 1 for closing, 3 for the ad and 5 for crystals, giving
    // 200, 600 and 1000. The crystal reward costs 5: holding exactly 5 is enough and leaves 0,
    // while 4 is refused with nothing spent and the window kept open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One point short of a level, so the single point added below opens the window and the
        // reward is priced at level 1.
        Entries saved = Saved(0, 199);
        saved.push_back({"StratumCrystalMainPart", static_cast<float>(c.crystalsHeld)});
        Boot(saved);
        manager->AddExpirience();
        ASSERT_EQ(manager->Level(), 1);
        ASSERT_TRUE(window->ActiveSelf());
        EXPECT_EQ(manager->GetRewardMoney(), Number(200));
        // Drops the level-up sound, which would otherwise head each journal compared below.
        journal.clear();

        c.take(*manager, *ads);
        EXPECT_EQ(money->CurrentValue(), Number(c.money));
        EXPECT_EQ(crystal->CurrentValue(), Number(c.crystalsLeft));
        EXPECT_EQ(window->ActiveSelf(), c.windowStays);
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(ExpirienceManagerTest, TheRewardGrowsWithTheSquareOfTheLevelOfThePlayedLevel) {
    EXPECT_EQ(manager->GetRewardMoney(), Number(999)) << "the first story level is played";
    Boot(Saved(0, 0));
    struct Case {
        int level;
        int reward;
    };
    // The reward is the coefficient times (level + 1) squared: at level 4, 50 x 5 x 5 = 1250, and
    // at level 8, 50 x 9 x 9 = 4050. SetLevel changes the level without earning points.
    for (const Case& c : {Case{0, 50}, Case{1, 200}, Case{4, 1250}, Case{7, 3200}, Case{8, 4050}}) {
        manager->SetLevel(c.level);
        EXPECT_EQ(manager->GetRewardMoney(), Number(c.reward)) << c.level;
    }
}

TEST_F(ExpirienceManagerTest, AHugeCoefficientPaysAPositiveReward) {
    // 2,000,000,000 x 9 x 9 would wrap in 32 bits to a negative reward.
    firstCoefficient = 2000000000;
    // No current level is saved, so the first story level is played and its huge coefficient is
    // used. The product is 162,000,000,000, shown as "162B".
    Boot({{"StratumExpirienceLevel", 8}});
    const Number reward = manager->GetRewardMoney();
    EXPECT_GT(reward, Number(0));
    EXPECT_EQ(reward.ToString(), "162B");
}

TEST_F(ExpirienceManagerTest, LevelsPassedWhileTheWindowIsUpDoNotOpenItAgain) {
    manager->expirienceForLevel = 20;
    journal.clear();
    manager->DeveloperShortcut();
    EXPECT_EQ(manager->Level(), 2);
    EXPECT_EQ(manager->CurrentExpirience(), 10);
    EXPECT_EQ(Count("play expirience"), 1);
    EXPECT_EQ(probe->levelsSeen, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
}

TEST_F(ExpirienceManagerTest, TheKeyPAddsFiftyPointsInTheFrameItGoesDownOnlyInADeveloperRun) {
    engine::Input::PushKey("P");
    world->Step(1.0 / 60.0);
    EXPECT_EQ(manager->CurrentExpirience(), 0) << "the player's game has no shortcut";
    engine::Input::BeginFrame();
    manager->developerKeys = true;
    engine::Input::PushKey("P");
    world->Step(1.0 / 60.0);
    EXPECT_EQ(manager->CurrentExpirience(), 50);
    engine::Input::BeginFrame();
    engine::Input::PushKey("O");
    world->Step(1.0 / 60.0);
    EXPECT_EQ(manager->CurrentExpirience(), 50);
}

TEST_F(ExpirienceManagerTest, EachDestroyedBlockGivesOnePoint) {
    ASSERT_NE(generator->CurrentLevel(), nullptr);
    generator->DeleteBlock({0, 2, 0});
    generator->DeleteBlock({1, 2, 1});
    EXPECT_EQ(manager->CurrentExpirience(), 2);
    EXPECT_EQ(StoredInt(StoredKey::CurrentExpirience), 2);
}

TEST_F(ExpirienceManagerTest, ClearReturnsToLevelZeroWithNoPoints) {
    Boot(Saved(8, 30));
    manager->Clear();
    EXPECT_EQ(label->text, "lvl 1");
    EXPECT_EQ(bar->sprite, "barDefault");
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(StoredInt(StoredKey::ExpirienceLevel), 0);
    EXPECT_EQ(StoredInt(StoredKey::CurrentExpirience), 0);
}

// The level-up writes the store to disk in the middle of its frame: the
// block that raised the level is in the file as dug, with the raised level and
// the owed reward, so a restart from the file neither brings it back to count
// and pay again nor loses the window.
TEST_F(ExpirienceManagerTest, TheBlockThatRaisesTheLevelIsOnDiskAsDugWithTheOwedReward) {
    stratum::testing::ScratchDir dir("levelup-dug");
    const std::string file = dir.File("settings.db");
    BootOnFileBeforeALevelUp(file);
    const int blocks = generator->CountSpawnedBlocks();
    generator->DeleteBlock({0, 2, 0});
    ASSERT_EQ(manager->Level(), 1);

    ASSERT_NO_FATAL_FAILURE(RestartFromFile(file));
    EXPECT_EQ(generator->CountSpawnedBlocks(), blocks - 1) << "the block stays dug";
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_EQ(manager->CurrentExpirience(), 0);
    EXPECT_TRUE(window->ActiveSelf()) << "the owed reward is offered again";
    EXPECT_EQ(StoredInt(StoredKey::ExpirienceUnpaidLevel), 1);
}

// A payout's synced write in the middle of a frame carries the money of the
// blocks destroyed earlier in that frame, so it carries them as dug too: a
// restart from the file, with no frame ended and no quit, neither brings
// them back to pay again nor loses their money.
TEST_F(ExpirienceManagerTest, APayoutMidFrameWritesTheBlocksDugBeforeItWithTheirMoney) {
    stratum::testing::ScratchDir dir("payout-dug");
    const std::string file = dir.File("settings.db");
    BootOnFileBeforeALevelUp(file);
    generator->money = money;
    generator->DeleteBlock({0, 2, 0});  // the level-up window opens
    world->Step(1.0 / 60.0);
    manager->GetRewardAds();
    const int blocks = generator->CountSpawnedBlocks();

    // One frame: two blocks fall, then the ad's reward is paid.
    generator->DeleteBlock({1, 2, 0});
    generator->DeleteBlock({0, 2, 1});
    ads->Earn();
    ASSERT_FALSE(window->ActiveSelf()) << "paid";
    const Number paid = money->Value();

    ASSERT_NO_FATAL_FAILURE(RestartFromFile(file));
    EXPECT_EQ(generator->CountSpawnedBlocks(), blocks - 2) << "the two blocks stay dug";
    EXPECT_EQ(money->Value(), paid) << "with their money and the reward";
}

// An owed reward follows the level the open window pays: a level change that
// starts experience again moves it, and a level-up without a window owes
// nothing.
TEST_F(ExpirienceManagerTest, AnOwedRewardFollowsTheLevelInForce) {
    AddPoints(200);
    EXPECT_EQ(StoredInt(StoredKey::ExpirienceUnpaidLevel), 1);
    manager->Clear();
    EXPECT_EQ(StoredInt(StoredKey::ExpirienceUnpaidLevel), 0);
    manager->GetRewardClose();
    EXPECT_FALSE(StoredInt(StoredKey::ExpirienceUnpaidLevel).has_value());
    manager->Clear();
    EXPECT_FALSE(StoredInt(StoredKey::ExpirienceUnpaidLevel).has_value()) << "nothing owed stays so";

    manager->expirienceWindow = nullptr;
    AddPoints(200);
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_FALSE(manager->RewardUnpaid());
    EXPECT_FALSE(StoredInt(StoredKey::ExpirienceUnpaidLevel).has_value());
}

TEST_F(ExpirienceManagerTest, APluggedScreenManagerShowsAndHidesTheWindow) {
    Journal calls;
    manager->showWindow = [&](engine::GameObject& shown) { calls.push_back("show " + shown.Name()); };
    manager->hideWindow = [&](engine::GameObject& hidden) { calls.push_back("hide " + hidden.Name()); };
    AddPoints(200);
    manager->GetRewardClose();
    EXPECT_EQ(calls, (Journal{"show Window", "hide Window"})) << "its own window, whatever lies over it";
    EXPECT_FALSE(window->ActiveSelf()) << "the screen manager decides what is shown";
}

}  // namespace
}  // namespace stratum
