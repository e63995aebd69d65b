// The bombs, clock, gift and level-up windows and the shop, in a small scene
// with the real currencies, upgrades, bonuses, level generator, window
// manager and ads over the ad network stand-in: what each pays, for an ad
// and for crystals, what it logs and in which order, and what a refusal
// leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "clients/AdNetwork.h"
#include "core/AudioManager.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "screens/BombsWindow.h"
#include "screens/ClockWindow.h"
#include "screens/ExpirienceWindow.h"
#include "screens/GiftWindow.h"
#include "screens/ShopScreen.h"
#include "services/AdsManager.h"
#include "services/MediationAdsProvider.h"
#include "shell/ScreenManagerPartner.h"
#include "support/AnalyticsProbe.h"
#include "support/Journal.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"
#include "support/ScratchDir.h"
#include "support/StoredKeys.h"
#include "treasures/CrushingManager.h"
#include "treasures/TreasureData.h"
#include "ui/UIDefaultAnimation.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Korvel::UI::UIManager;
using testing::Journal;
using testing::LevelBuilder;
using testing::RecordingAudio;
using Entries = std::vector<std::pair<std::string, engine::SettingsValue>>;
// One simulated frame. Waits given in seconds become frame counts by dividing by it, so Frames(20)
// is a third of a second and 30 frames are half a second.
constexpr double kFrame = 1.0 / 60.0;

// Ten rows of blocks paying 10 each.
LevelData Level(std::string name) {
    // With the 3 by 3 size set in Build, ten layers give the 90 blocks that cap the blasts in the
    // bombs test.
    return LevelBuilder(std::move(name)).Pays(10).Layer(10).ExpirienceCoefficient(20);
}

// Parents the button to a window, so hiding the window covers it too. The component belongs to the
// current scene, and the reference must not be kept past the next Boot.
engine::Button& MakeButton(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Button>();
}

engine::Text& MakeText(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Text>();
}

// Holds one small game at a time. Boot and BootOver throw the old World away, prepare a store and
// go on to Load, which has Build make the scene and refill the raw pointers below. The ad network,
// the analytics probe and the journal belong to the fixture and carry over from one World to the
// next, so a test that boots in a loop has to leave no ad open behind it.
class RewardWindowsTest : public ::testing::Test {
protected:
    // The network is configured before Boot because Build hands it to the ads provider. With no
    // time spent on init or loading, the few frames in Load are enough for a test to press an ad
    // button straight after Boot.
    void SetUp() override {
        engine::Log::SetConsole(false);
        AdNetwork::Options options;
        options.initSeconds = 0.0;
        options.loadSeconds = 0.0;
        network.Configure(options);
        Boot();
    }
    // The World has to go here and not with the members: journal is declared after world and would
    // be destroyed first, while the audio component still holds a pointer to it.
    void TearDown() override {
        world.reset();
        engine::Log::SetConsole(true);
    }

    // `workers` bought in an earlier run.
    void Boot(int crystals = 10, int workers = 0) {
        world.reset();
        world.emplace();
        // Written before Load, so the upgrades find the count when the scene starts. Zero is
        // stored as well, so the key exists after each Boot.
        world->store().SetInt("Stratum" + std::string(stratum::testing::StoredKey::CountWorkers), workers);
        Load(crystals);
    }
    // The next start of a game whose settings file at `file` held `saved`:
    // a new scene over the file store, with no clean quit of the last one.
    void BootOver(const std::string& file, const Entries& saved) {
        // The old World owns the store open on this file, so it goes before the file is removed.
        // Whatever it writes while being destroyed is lost with the file, and the new one holds
        // just the rows in `saved`, as after a kill at the moment they were read.
        world.reset();
        std::filesystem::remove(file);
        world.emplace();
        std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenFile(file);
        for (const auto& [key, value] : saved) store->Set(key, value);
        // Flushed before the game gets the store, so the starting rows are on disk even if the
        // game writes nothing itself.
        ASSERT_TRUE(store->Flush());
        world->SetStore(std::move(store));
        Load(10);
    }
    // What the settings file holds now, with no frame run: all a kill leaves.
    static Entries OnDisk(const std::string& file) {
        // Reads the file beside the game's own open store, so a value still waiting in memory does
        // not show up. A failed read marks the test as failed and goes on with an empty list.
        std::optional<Entries> entries = engine::SqliteBackend::ReadFile(file);
        EXPECT_TRUE(entries.has_value()) << file;
        return entries.value_or(Entries{});
    }
    // Gives nothing for a missing key and also for a key stored as another type: a float 2.0 under
    // the level's key would not count as 2.
    static std::optional<int> SavedInt(const Entries& saved, std::string_view key) {
        for (const auto& [name, value] : saved)
            if (name == "Stratum" + std::string(key))
                if (const int32_t* number = std::get_if<int32_t>(&value)) return *number;
        return std::nullopt;
    }
    // The scene is registered as a single step that runs Build. `crystals` is captured by value in
    // both lambdas, so the registered scene needs nothing from this call once it has returned.
    void Load(int crystals) {
        world->RegisterScene("Main", [this, crystals](engine::SceneSteps& steps) {
            steps.Add([this, crystals] { Build(crystals); });
        });
        world->LoadScene("Main");
        Frames(3);
        // Starting up may log or sound as well; clearing here means the journal holds what the
        // test itself sets off.
        journal.clear();
    }
    // Components are added first and wired afterwards, so their fields are empty for a moment. The
    // wiring has to be complete by the end of this step, before the frames in Load run the scene.
    void Build(int crystals) {
        // The project name is the prefix of the stored keys. Boot, SavedInt and the tests that
        // write keys directly spell out the same word, so it can only change in all of them
        // together.
        engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>().nameProject = "Stratum";
        // Each sound with the window stack's height at that moment, so a test
        // sees whether the hide had begun.
        auto& audio = engine::GameObject::Create("Audio").AddComponent<RecordingAudio>();
        audio.journal = &journal;
        // The suffix becomes part of the journal line, as in "sound TapButton (windows 0)", and
        // tests compare whole lines. Before the window manager exists the height is given as -1.
        audio.context = [] {
            const int windows = UIManager::HasInstance() ? UIManager::Instance().GetCountWindowInStack() : -1;
            return " (windows " + std::to_string(windows) + ")";
        };
        // Events go into the same journal as the sounds, in the order they happen; Events() picks
        // them out again by their "event " prefix.
        analyticsProbe.Attach([this](std::string line) { journal.push_back(std::move(line)); }, true);
        auto& ads = engine::GameObject::Create("AdsManager").AddComponent<AdsManager>();
        ads.rewardedID = "2222222222222222";
        ads.interstitialID = "1111111111111111";
        ads.bannerID = "3333333333333333";
        auto& provider = engine::GameObject::Create("Provider").AddComponent<MediationAdsProvider>();
        provider.SdkKey = std::string(86, 'k');
        // The fixture's network, not one of the scene's own, so a test can finish or close the ad
        // from outside and look at what is on screen.
        provider.network = &network;

        money = &engine::GameObject::Create("Money").AddComponent<Currency>();
        crystal = &engine::GameObject::Create("Crystal").AddComponent<Currency>();
        // The opening balance that tests choose through Boot: 5 is exactly the price of a reward
        // window, 4 is one short of it.
        crystal->startValue = Number(crystals);
        auto& currencies = engine::GameObject::Create("Currencies").AddComponent<CurrencyManager>();
        currencies.money = money;
        currencies.crystal = crystal;
        upgrades = &engine::GameObject::Create("UpgradeManager").AddComponent<UpgradeManager>();
        bonuses = &engine::GameObject::Create("BonusesManager").AddComponent<BonusesManager>();

        generator = &engine::GameObject::Create("LevelGenerator").AddComponent<LevelGenerator>();
        generator->size = {3, 3};  // 90 blocks a level
        // Two story levels, so the treasure test can change level from the first one while a part
        // is in flight.
        generator->levels = {Level("First"), Level("Second")};
        generator->endlessLevel = Level("Endless");
        generator->bonusesManager = bonuses;
        // The reference turns false once the generator is gone, and the upgrades then get a null
        // level in place of a dangling pointer.
        upgrades->currentLevel = [ref = engine::Ref<LevelGenerator>(generator)]() -> const LevelData* {
            return ref ? ref->CurrentLevel() : nullptr;
        };
        expirience = &engine::GameObject::Create("Expirience").AddComponent<ExpirienceManager>();

        engine::GameObject& ui = engine::GameObject::Create("UI");
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::RectTransform>();
        ui.AddComponent<engine::CanvasGroup>();
        ui.AddComponent<Korvel::UI::UIDefaultAnimation>();
        // The scene has no main screen, and the tests count on an empty window stack until they
        // open something.
        ui.AddComponent<UIManager>().showMainScreenOnStart = false;
        crushing = &engine::GameObject::Create("CrushingManager").AddComponent<CrushingManager>();
        // The partner sits on the same object as the window manager; through it the crushing
        // manager clears the screen for a treasure's flight and brings the windows back.
        crushing->windowManager = &ui.AddComponent<ScreenManagerPartner>();

        // Makes a window's object, inactive before its own component is added, so the fields can
        // be filled in before the window is first shown. It captures `ui` by reference and is used
        // only inside Build.
        auto window = [&ui](const char* name) -> engine::GameObject& {
            engine::GameObject& o = engine::GameObject::Create(name, &ui.transform());
            o.AddComponent<engine::RectTransform>().Stretch();
            o.SetActive(false);
            return o;
        };
        bombs = &window("BombsWindow").AddComponent<BombsWindow>();
        clock = &window("ClockWindow").AddComponent<ClockWindow>();
        gift = &window("GiftWindow").AddComponent<GiftWindow>();
        // The three windows share the two payment buttons through their base class, so one loop
        // wires them all.
        for (RewardWindow* w : std::initializer_list<RewardWindow*>{bombs, clock, gift}) {
            w->buttonAds = &MakeButton(w->gameObject(), "buttonAds");
            w->buttonCrystal = &MakeButton(w->gameObject(), "buttonCrystal");
        }
        gift->moneyView = &MakeText(gift->gameObject(), "moneyView");
        // The offer button lies outside the clock window, so its active flag tells what the reward
        // did to it and not whether the window has closed.
        clockOffer = &engine::GameObject::Create("buttonClock");
        clock->buttonClock = clockOffer;

        // Window and manager point at each other: the window reads the reward from the manager,
        // and the manager opens and hides the window. It does so through the two callbacks set
        // below, which tie it to the window stack; without them a level-up would not reach the
        // stack that the tests read.
        levelUp = &window("ExpirienceWindow").AddComponent<ExpirienceWindow>();
        levelUp->expirienceManager = expirience;
        levelUp->rewardView = &MakeText(levelUp->gameObject(), "rewardView");
        levelUp->buttonClose = &MakeButton(levelUp->gameObject(), "buttonClose");
        levelUp->buttonGetRewardAds = &MakeButton(levelUp->gameObject(), "buttonGetRewardAds");
        levelUp->buttonGetRewardCrystal = &MakeButton(levelUp->gameObject(), "buttonGetRewardCrystal");
        expirience->expirienceWindow = &levelUp->gameObject();
        expirience->showWindow = [](engine::GameObject& w) { UIManager::ShowWindow(w); };
        expirience->hideWindow = [](engine::GameObject& w) { UIManager::HideWindow(w); };

        shop = &window("ShopScreen").AddComponent<ShopScreen>();
        shop->bonusesManager = bonuses;
        shop->buttonSpeedAds.button = &MakeButton(shop->gameObject(), "buttonSpeedAds");
        shop->buttonSpeedAds.value = 2.0f;
        shop->buttonSpeedAds.seconds = 300;
        shop->buttonCrystalAds = &MakeButton(shop->gameObject(), "buttonCrystalAds");
        // Two offers for each kind of bonus: index 0 costs 10 crystals for double over 300
        // seconds, index 1 costs nothing for 1.5 over 60 seconds. The second shows that a price of
        // 0 is a valid sale.
        for (const auto& [cost, value, seconds] : {std::tuple{10, 2.0f, 300}, std::tuple{0, 1.5f, 60}}) {
            ShopScreen::ButtonBonus speed;
            speed.costCrystal = cost;
            speed.value = value;
            speed.seconds = seconds;
            speed.button = &MakeButton(shop->gameObject(), "speed");
            speed.costView = &MakeText(shop->gameObject(), "speedCost");
            shop->buttonsSpeed.push_back(speed);
            // The same struct is reused for the damage offer. push_back has already copied it into
            // the speed list, so replacing the button and the cost text here leaves the speed
            // offer with its own.
            speed.button = &MakeButton(shop->gameObject(), "damage");
            speed.costView = &MakeText(shop->gameObject(), "damageCost");
            shop->buttonsDamage.push_back(speed);
        }
        // At 5 crystals, one warp from the usual 10 leaves 5, which the warp test checks.
        ShopScreen::ButtonTimeWarp warp;
        warp.costCrystal = 5;
        warp.defaultValue = Number(100);
        warp.secondsWarp = 3600;
        warp.button = &MakeButton(shop->gameObject(), "warp");
        warp.secondsView = &MakeText(shop->gameObject(), "warpAmount");
        warp.costView = &MakeText(shop->gameObject(), "warpCost");
        shop->buttonsTimeWarps.push_back(warp);
    }

    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) world->Step(dt);
    }
    // Shows `window` and runs the frames of its fade, as a player waits.
    void Open(engine::GameObject& window) {
        UIManager::ShowWindow(window);
        Frames(20);
    }
    // Cuts to a whole number, which is exact for the small crystal balances used here. Money goes
    // through a float, so larger sums are compared with a tolerance of a thousandth.
    int Crystals() const { return static_cast<int>(crystal->CurrentValue().ToFloat()); }
    double MoneyHeld() const { return money->CurrentValue().ToFloat(); }
    // Counts exact lines, context suffix included: a sound heard with another number of windows
    // open does not count.
    int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
    // Keeps the journal's order, so comparing with a full list checks the order and that no other
    // event was logged.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : journal)
            if (line.rfind("event ", 0) == 0) events.push_back(line);
        return events;
    }
    // The reward of the ad on screen is earned.
    void WatchAd() {
        ASSERT_TRUE(network.Current().has_value()) << "an ad is on screen";
        ASSERT_TRUE(network.Finish());
    }

    AdNetwork network;                          // outlives the World
    stratum::testing::AnalyticsProbe analyticsProbe;  // outlives the World
    // Optional so that a test can destroy the game and start another within one fixture.
    std::optional<engine::World> world;
    Journal journal;
    // These point into the current scene and own nothing. Build sets them anew, and between
    // world.reset() and the next Build they must not be followed.
    Currency* money = nullptr;
    Currency* crystal = nullptr;
    UpgradeManager* upgrades = nullptr;
    BonusesManager* bonuses = nullptr;
    LevelGenerator* generator = nullptr;
    ExpirienceManager* expirience = nullptr;
    BombsWindow* bombs = nullptr;
    ClockWindow* clock = nullptr;
    GiftWindow* gift = nullptr;
    ExpirienceWindow* levelUp = nullptr;
    ShopScreen* shop = nullptr;
    engine::GameObject* clockOffer = nullptr;
    CrushingManager* crushing = nullptr;

    // 'b' is the bombs window and 'c' the clock; any other letter falls through to the gift, which
    // the tests call 'g'.
    RewardWindow& Window(char which) {
        return which == 'b' ? static_cast<RewardWindow&>(*bombs)
               : which == 'c' ? static_cast<RewardWindow&>(*clock)
                              : static_cast<RewardWindow&>(*gift);
    }
    // Points until the level-up window opens over whatever is on top.
    void LevelUp() {
        // Adds points until the level moves, so tests need not know how many a level takes. The
        // manager opens the window itself through showWindow; callers run frames afterwards for
        // its fade.
        const int level = expirience->Level();
        while (expirience->Level() == level) expirience->AddExpirience();
    }
    // Lists names from the bottom of the stack to the top, so the window opened last comes last.
    // An entry whose object has been destroyed shows as "(gone)".
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const UIManager::WindowData& entry : UIManager::Instance().Windows())
            names.push_back(entry.obj ? entry.obj->Name() : "(gone)");
        return names;
    }
    // What a reward window has paid since `before` (money) and since Boot
    // (bombs heard, the clock bonus): its reward, or a text saying what is
    // missing.
    std::string PaidBy(char which, double before) {
        switch (which) {
            case 'b': {
                // The bombs go off one after another, so enough frames are run for all of them
                // plus half a second to spare. Bombs heard in frames the test ran earlier count as
                // well, because the journal is not cleared here.
                const int expected = bombs->CountBombs();
                Frames(static_cast<int>(expected * LevelGenerator::BombInterval / kFrame) + 30);
                // Matches by prefix, because the number of windows in the suffix differs between
                // tests: the level-up window may still be open while the bombs go off.
                int heard = 0;
                for (const std::string& line : journal) heard += line.rfind("play bomb ", 0) == 0 ? 1 : 0;
                return heard == expected ? "paid" : std::to_string(heard) + " of " + std::to_string(expected) + " bombs";
            }
            case 'c':
                // The clock pays 240 seconds; the limit of 239 leaves room for the frames a test
                // has run since. A second element would mean the bonus had been added apart from
                // the first.
                return bonuses->bonusClock.elements.size() == 1 && bonuses->bonusClock.elements[0].timer > 239.0f
                           ? "paid"
                           : "no clock bonus";
            default: {
                // The difference may be off by a thousandth of the sum, for example 0.1 on 100, as
                // both balances went through a float. A sum of 0 is reported as not paid, because
                // the comparison is strict.
                const double due = gift->RewardAmount().ToFloat();
                return std::abs(MoneyHeld() - before - due) < due * 1e-3
                           ? "paid"
                           : "money " + std::to_string(MoneyHeld() - before) + " of " + std::to_string(due);
            }
        }
    }
};

// Runs each of the three windows once by ad and once by crystals, in a fresh scene every time, so
// a bonus or balance left by one case cannot satisfy the next.
TEST_F(RewardWindowsTest, EachWindowPaysForAnAdOrForExactlyFiveCrystalsAndLogsItsEvent) {
    struct Case {
        const char* name;
        char window;  // b, c or g
        bool byAd;
        std::string event;
    };
    const Case cases[] = {
        {"bombs, ad", 'b', true, "event adsBomb"},      {"bombs, crystals", 'b', false, "event CristalBomb"},
        {"clock, ad", 'c', true, "event adsClock"},     {"clock, crystals", 'c', false, "event CristalClock"},
        {"gift, ad", 'g', true, "event adsBox"},        {"gift, crystals", 'g', false, "event CristalBox"},
    };
    for (const Case& c : cases) {
        Boot(5);
        RewardWindow& window = Window(c.window);
        Open(window.gameObject());
        const double before = MoneyHeld();
        ASSERT_EQ(UIManager::Instance().GetCountWindowInStack(), 1) << c.name;
        if (c.byAd) {
            window.ButtonAds();
            EXPECT_TRUE(Events().empty()) << c.name << ": nothing before the reward";
            WatchAd();
        } else {
            window.ButtonCrystal();
        }
        // Events, balance and stack are checked with no frame run after the payment: the window
        // leaves the stack in the same call, even though its fade still has to play.
        EXPECT_EQ(Events(), (std::vector<std::string>{c.event})) << c.name;
        EXPECT_EQ(Crystals(), c.byAd ? 5 : 0) << c.name << ": exactly 5 crystals leave 0";
        EXPECT_EQ(UIManager::Instance().GetCountWindowInStack(), 0) << c.name << ": the window closes";
        EXPECT_EQ(Count("sound TapButton (windows 0)"), c.byAd ? 0 : 1)
            << c.name << ": the click sound after the hide began, and none for an ad";
        // Comes last because for the bombs it runs the game on for as long as they take to go off.
        EXPECT_EQ(PaidBy(c.window, before), "paid") << c.name;
    }
}

// The game runs on during an ad: a level-up may open its window over the
// window whose ad plays. The reward closes the window it belongs to; the
// level-up window stays on top, unpaid until its own button.
TEST_F(RewardWindowsTest, AnAdsRewardClosesItsOwnWindowNotTheOneOpenedOverIt) {
    for (const char which : {'b', 'c', 'g'}) {
        SCOPED_TRACE(std::string(1, which));
        Boot(5);
        RewardWindow& window = Window(which);
        Open(window.gameObject());
        const double before = MoneyHeld();
        window.ButtonAds();
        // The ad is still on screen here. The level-up window goes on top of the stack, so a
        // reward that simply closed the top window would close the wrong one.
        LevelUp();
        Frames(20);
        ASSERT_EQ(Stack(), (std::vector<std::string>{window.gameObject().Name(), "ExpirienceWindow"}));
        WatchAd();
        EXPECT_EQ(Stack(), (std::vector<std::string>{"ExpirienceWindow"}));
        // The stack changes at once but the object is switched off only after its fade, so the
        // active flags are read a third of a second later.
        Frames(20);
        EXPECT_TRUE(levelUp->gameObject().ActiveSelf()) << "the level-up window is still shown";
        EXPECT_FALSE(window.gameObject().ActiveSelf());
        EXPECT_EQ(PaidBy(which, before), "paid");

        // Taken after PaidBy, which has let the bombs finish, so that blocks they break cannot add
        // to the sum measured for the level-up.
        const double beforeLevelUp = MoneyHeld();
        const Number due = expirience->GetRewardMoney();
        levelUp->Close();
        EXPECT_NEAR(MoneyHeld() - beforeLevelUp, due.ToFloat(), due.ToFloat() * 1e-3);
        EXPECT_TRUE(Stack().empty());
        // The network outlives the next Boot, so the ad is closed before the next window's turn.
        network.Close();  // the interstitial
    }
}

// The level-up window's own ad, paid while another window lies over it,
// closes the level-up window beneath and leaves the top one open.
TEST_F(RewardWindowsTest, ALevelUpAdPaidUnderAnotherWindowClosesOnlyTheLevelUpWindow) {
    LevelUp();
    Frames(20);
    // Goes through the button's own click handler and not the method behind it, so the window's
    // wiring of the button is tested too.
    levelUp->buttonGetRewardAds->onClick.Invoke();
    Open(bombs->gameObject());
    const double before = MoneyHeld();
    // Worked out before the ad pays, from the level just reached. The bombs window on top is never
    // paid, so the whole change in money has to come from the level-up.
    const Number due = expirience->GetRewardMoney() * expirience->multiplierAds;
    WatchAd();
    EXPECT_NEAR(MoneyHeld() - before, due.ToFloat(), due.ToFloat() * 1e-3);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"BombsWindow"}));
    Frames(20);
    EXPECT_TRUE(bombs->gameObject().ActiveSelf());
    EXPECT_FALSE(levelUp->gameObject().ActiveSelf());
}

// A treasure found clears the screen for its flight; the windows it hides
// come back, unpaid, once the part has landed, also when the flight is cut
// short by a level change.
TEST_F(RewardWindowsTest, ATreasuresFlightGivesBackTheWindowsItHid) {
    struct Case {
        const char* name;
        bool levelChange;
    };
    for (const Case c : {Case{"landed", false}, Case{"level change in flight", true}}) {
        SCOPED_TRACE(c.name);
        // Ten crystals, so the gift can still be bought with 5 at the end, and two workers saved
        // from an earlier run.
        Boot(10, 2);
        Open(gift->gameObject());
        LevelUp();
        Frames(20);
        ASSERT_EQ(Stack(), (std::vector<std::string>{"GiftWindow", "ExpirienceWindow"}));
        engine::GameObject& part = engine::GameObject::Create("Part");
        part.AddComponent<TreasureData>();
        // Starts the flight, which takes both windows off the stack. Both have to return in their
        // old order, the gift beneath the level-up.
        crushing->SetObject(part);
        Frames(3);
        EXPECT_TRUE(Stack().empty()) << "nothing over the flight";
        if (c.levelChange) generator->NextStoryLevel();
        // With the 3 frames above this makes 43, about 0.7 seconds, enough for the half-second
        // flight to land.
        Frames(40);  // the flight lasts half a real second
        EXPECT_EQ(crushing->Flying(), 0);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"GiftWindow", "ExpirienceWindow"}));
        EXPECT_TRUE(levelUp->gameObject().ActiveSelf());

        double before = MoneyHeld();
        const Number due = expirience->GetRewardMoney();
        levelUp->Close();
        EXPECT_NEAR(MoneyHeld() - before, due.ToFloat(), due.ToFloat() * 1e-3) << "the level-up pays";
        network.Close();
        Frames(20);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"GiftWindow"}));
        EXPECT_TRUE(gift->gameObject().ActiveSelf()) << "the caught gift is still to be taken";
        before = MoneyHeld();
        // The restored gift has to be a working window and not just a visible one: its crystal
        // button still pays and closes it.
        gift->ButtonCrystal();
        EXPECT_EQ(PaidBy('g', before), "paid");
        EXPECT_TRUE(Stack().empty());
    }
}

// A window paid while the flight has it set aside does not come back.
TEST_F(RewardWindowsTest, AWindowPaidDuringTheFlightStaysClosed) {
    Open(bombs->gameObject());
    // The ad starts before the part flies, so the window is set aside while its payment is still
    // open.
    bombs->ButtonAds();
    engine::GameObject& part = engine::GameObject::Create("Part");
    part.AddComponent<TreasureData>();
    crushing->SetObject(part);
    Frames(3);
    // Only 3 of the flight's roughly 30 frames have passed, so the reward arrives while the window
    // is off the stack. The frames after it let the flight end, which is when the hidden windows
    // would come back.
    WatchAd();
    Frames(40);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(bombs->gameObject().ActiveSelf());
}

// A game killed with the level-up window open, on screen or set aside by a
// treasure's flight, offers the same reward again at the next start: the
// owed level is on disk with the raised level before the frame ends. Paid,
// by Collect or by the ad's multiple, the record is gone from the disk at
// once, so a kill right after the payment never offers it twice.
TEST_F(RewardWindowsTest, ALevelUpRewardLeftOpenByAKillIsOfferedAgainAndPaidOnce) {
    using stratum::testing::StoredKey::ExpirienceLevel;
    using stratum::testing::StoredKey::ExpirienceUnpaidLevel;
    // Each case kills the game twice: once with the reward owed, once just after it has been paid.
    struct Case {
        const char* name;
        bool flight;  // a treasure's flight has the window set aside at the kill
        bool ad;      // paid by the ad's multiple, else by Collect
    };
    for (const Case c : {Case{"window on screen, Collect", false, false}, Case{"set aside by a flight, Collect", true, false},
                         Case{"set aside by a flight, the ad", true, true}}) {
        SCOPED_TRACE(c.name);
        stratum::testing::ScratchDir dir("levelup-kill");
        const std::string file = dir.File("settings.db");
        BootOver(file, {});
        LevelUp();
        ASSERT_EQ(expirience->Level(), 1);
        // Read with no frame run since the level-up, so both keys have to be written and flushed
        // inside the call that raised the level.
        Entries saved = OnDisk(file);
        EXPECT_EQ(SavedInt(saved, ExpirienceLevel), 1);
        EXPECT_EQ(SavedInt(saved, ExpirienceUnpaidLevel), 1) << "owed, on disk in the level-up's own call";
        Frames(20);
        if (c.flight) {
            engine::GameObject& part = engine::GameObject::Create("Part");
            part.AddComponent<TreasureData>();
            crushing->SetObject(part);
            Frames(3);
            ASSERT_TRUE(Stack().empty());
            ASSERT_EQ(crushing->Flying(), 1);
            // Read again during the flight: hiding the window must not have cleared the record of
            // what is owed.
            saved = OnDisk(file);
        }

        // The restart gets the rows read above, not the file as the old World leaves it, so
        // nothing saved while that World shuts down can help the test pass.
        BootOver(file, saved);
        Frames(20);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"ExpirienceWindow"})) << "offered again";
        EXPECT_TRUE(levelUp->gameObject().ActiveSelf());
        ASSERT_EQ(expirience->Level(), 1);
        // The saved level is the same as before the kill, and the sum is worked out anew from it;
        // the window's text has to agree with what the buttons will pay.
        const Number reward = expirience->GetRewardMoney();
        EXPECT_EQ(levelUp->rewardView->text, reward.ToString());
        const double before = MoneyHeld();
        if (c.ad) {
            levelUp->buttonGetRewardAds->onClick.Invoke();
            WatchAd();
        } else {
            levelUp->Close();
            network.Close();  // the interstitial after Collect
        }
        const double due = reward.ToFloat() * (c.ad ? expirience->multiplierAds : 1.0f);
        EXPECT_NEAR(MoneyHeld() - before, due, due * 1e-3);
        // Again no frame between the payment and the read, so the removal must already have been
        // flushed.
        saved = OnDisk(file);
        EXPECT_FALSE(SavedInt(saved, ExpirienceUnpaidLevel).has_value()) << "paid, and on disk at once";

        // Killed right after the payment: paid once, never offered again.
        BootOver(file, saved);
        // As many frames as the first restart had, in which the window did appear; an empty stack
        // after them means there was no offer.
        Frames(20);
        EXPECT_TRUE(Stack().empty());
        EXPECT_FALSE(levelUp->gameObject().ActiveSelf());
        // `before` comes from the previous World, so this also shows that the money reached the
        // disk together with the removal of the record.
        EXPECT_NEAR(MoneyHeld() - before, due, due * 1e-3);
        EXPECT_EQ(expirience->Level(), 1);
        world.reset();  // the file goes with the folder
    }
}

// Only a record of the saved level offers the window; a save without the key
// (an older one) starts as it always did, and a record of another level, which
// only a damaged store holds, is dropped.
TEST_F(RewardWindowsTest, ASavedOwedRewardIsOfferedOnlyForItsOwnLevel) {
    using stratum::testing::StoredKey::ExpirienceLevel;
    using stratum::testing::StoredKey::ExpirienceUnpaidLevel;
    // An `owed` without a value leaves the key out altogether, which is not the same as storing 0.
    struct Case {
        const char* name;
        std::optional<int> owed;
        bool offered;
    };
    for (const Case c : {Case{"no record", std::nullopt, false}, Case{"its level", 2, true},
                         Case{"another level", 1, false}}) {
        SCOPED_TRACE(c.name);
        stratum::testing::ScratchDir dir("levelup-owed");
        // The saved level is 2 in all cases. A record of 2 matches it and is offered; a record of
        // 1 does not, and its key is removed.
        Entries saved{{"Stratum" + std::string(ExpirienceLevel), 2}};
        if (c.owed) saved.emplace_back("Stratum" + std::string(ExpirienceUnpaidLevel), *c.owed);
        BootOver(dir.File("settings.db"), saved);
        Frames(20);
        EXPECT_EQ(Stack().size(), c.offered ? 1u : 0u);
        EXPECT_EQ(expirience->RewardUnpaid(), c.offered);
        // The key stays in the store as long as the reward is unpaid, so another kill at this
        // point would still bring the offer back.
        EXPECT_EQ(world->store().HasKey("Stratum" + std::string(ExpirienceUnpaidLevel)), c.offered);
        EXPECT_EQ(expirience->Level(), 2);
        world.reset();
    }
}

// Tries both ways of being refused on one open window: 4 crystals against a price of 5, then an ad
// closed early. The window staying open lets the player try the other way. With no workers saved,
// money is compared exactly.
TEST_F(RewardWindowsTest, ARefusedPaymentLeavesTheWindowOpenAndPaysNothing) {
    Boot(4);
    Open(gift->gameObject());
    const double before = MoneyHeld();
    gift->ButtonCrystal();
    EXPECT_EQ(Crystals(), 4);
    EXPECT_EQ(MoneyHeld(), before);
    EXPECT_EQ(UIManager::Instance().GetCountWindowInStack(), 1);
    EXPECT_TRUE(Events().empty());

    // The window is still usable after the refused crystals: the ad starts from the same one.
    gift->ButtonAds();
    ASSERT_TRUE(network.Close()) << "closed before the end";
    EXPECT_EQ(MoneyHeld(), before);
    EXPECT_EQ(UIManager::Instance().GetCountWindowInStack(), 1);
    EXPECT_TRUE(Events().empty());
}

// The bomb counts in the table follow 10 plus 7 for each worker: 1 gives 17, 5 gives 45 and 20
// gives 150. With 150 bombs and 90 blocks only 90 blasts are heard, yet the full price is taken.
TEST_F(RewardWindowsTest, WithNoDiggerTheBombsRewardSetsOffExactlyTheStartingBombs) {
    struct Case {
        int workers;
        int bombs;
        int blasts;  // the level runs out of blocks at 90
    };
    for (const Case c : {Case{0, 10, 10}, Case{1, 17, 17}, Case{5, 45, 45}, Case{20, 150, 90}}) {
        Boot(5, c.workers);
        ASSERT_EQ(UpgradeManager::CountWorkers(), c.workers);
        EXPECT_EQ(bombs->CountBombs(), c.bombs);
        Open(bombs->gameObject());
        // Cleared after the window has opened, so just the sounds of the payment and its bombs are
        // counted.
        journal.clear();
        bombs->ButtonCrystal();
        Frames(static_cast<int>(c.bombs * LevelGenerator::BombInterval / kFrame) + 30);
        EXPECT_EQ(Count("play bomb (windows 0)"), c.blasts) << c.workers << " workers";
        EXPECT_EQ(Crystals(), 0) << "taken all the same";
    }
}

// The usual 10 crystals pay for the clock twice. The second purchase must lengthen the running
// bonus and not start another beside it.
TEST_F(RewardWindowsTest, TheClockRewardHidesTheOfferAndAddsToARunningBonus) {
    Open(clock->gameObject());
    clockOffer->SetActive(true);  // the rotation has just shown it
    clock->ButtonCrystal();
    EXPECT_FALSE(clockOffer->ActiveSelf());
    ASSERT_EQ(bonuses->bonusClock.elements.size(), 1u);
    EXPECT_NEAR(bonuses->bonusClock.elements[0].timer, 240.0f, 0.1f);
    Frames(20);
    // Shown again by hand, because the first reward hid it and the second has to be seen hiding it
    // too.
    clockOffer->SetActive(true);
    Open(clock->gameObject());
    clock->ButtonCrystal();
    EXPECT_FALSE(clockOffer->ActiveSelf());
    ASSERT_EQ(bonuses->bonusClock.elements.size(), 1u) << "the same element runs on";
    // Two rewards make 480 seconds, less about 0.7 for the 40 frames between them; 470 leaves a
    // wide margin.
    EXPECT_GT(bonuses->bonusClock.elements[0].timer, 470.0f);
}

TEST_F(RewardWindowsTest, TheGiftShowsTheAmountItPays) {
    // Two workers, so that the amount has a part from income on top of the fixed 100.
    Boot(10, 2);
    Open(gift->gameObject());
    const Number shown = gift->RewardAmount();
    EXPECT_EQ(gift->moneyView->text, shown.ToString());
    EXPECT_GT(shown.ToFloat(), 100.0) << "the fixed 100 and some income";
    const double before = MoneyHeld();
    gift->ButtonCrystal();
    EXPECT_NEAR(MoneyHeld() - before, shown.ToFloat(), shown.ToFloat() * 1e-3);
}

TEST_F(RewardWindowsTest, TheLevelUpWindowShowsTheRewardItsButtonsPay) {
    // One point short of the next level, then the last point opens the window.
    for (int i = 0; i + 1 < expirience->expirienceForLevel; ++i) expirience->AddExpirience();
    // The loop above gives one point fewer than a level needs; with 5 per level it would give 4,
    // and this call adds the fifth.
    expirience->AddExpirience();
    // A single frame is enough here: the window is active from the start of its fade, and only its
    // text and state are read.
    Frames(1);
    ASSERT_TRUE(levelUp->gameObject().ActiveSelf());
    ASSERT_EQ(expirience->Level(), 1);
    const Number pays = expirience->GetRewardMoney();
    EXPECT_EQ(levelUp->rewardView->text, pays.ToString()) << "the level after the raise";
    const double before = MoneyHeld();
    journal.clear();
    levelUp->Close();
    EXPECT_NEAR(MoneyHeld() - before, pays.ToFloat(), 1e-3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"event CloseLVLup X=0 Y=0"}));
    EXPECT_TRUE(network.Current().has_value()) << "an interstitial after the plain reward";
    EXPECT_EQ(network.Current()->kind, AdNetwork::AdKind::Interstitial);
    network.Close();
}

// Follows 25 crystals through four purchases: two at 10 leave 5, a third at 10 is refused, and the
// free one goes through. The refused one leaves no event and no click, so three of each remain.
TEST_F(RewardWindowsTest, ShopOffersGrantTheirBonusesAndLogTheirEvents) {
    Boot(25);
    Open(shop->gameObject());
    EXPECT_EQ(shop->buttonsTimeWarps[0].costView->text, "5");
    EXPECT_EQ(shop->buttonsSpeed[0].costView->text, "10");
    EXPECT_EQ(shop->buttonsDamage[1].costView->text, "0");

    shop->BuySpeed(0);
    shop->BuySpeed(0);
    EXPECT_EQ(Crystals(), 5) << "the price taken twice";
    ASSERT_EQ(bonuses->bonusSpeed.elements.size(), 1u) << "the same multiplier: one element";
    // Buying the same multiplier again adds its time: 300 and 300 make 600 on one element, and the
    // value stays at 2.
    EXPECT_NEAR(bonuses->bonusSpeed.elements[0].timer, 600.0f, 0.5f);
    shop->BuyDamage(0);
    EXPECT_EQ(Crystals(), 5) << "10 more refused: nothing taken";
    EXPECT_TRUE(bonuses->bonusDamage.elements.empty());
    shop->BuyDamage(1);
    EXPECT_EQ(Crystals(), 5) << "a price of 0 takes nothing";
    ASSERT_EQ(bonuses->bonusDamage.elements.size(), 1u);
    EXPECT_EQ(bonuses->bonusDamage.elements[0].value, 1.5f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"event SHOP_2time300", "event SHOP_2time300",
                                                  "event SHOP_1.5power60"}));
    EXPECT_EQ(Count("sound TapButton (windows 1)"), 3) << "one click per purchase; the shop stays open";
}

// Plays three ads: crystals paid, speed given up, speed paid. The one closed early must leave no
// bonus and no event, so only two events remain at the end.
TEST_F(RewardWindowsTest, TheAdOffersPayFiveCrystalsOrASpeedBonusOnlyWhenTheAdPays) {
    Open(shop->gameObject());
    shop->BuyCrystalsForAd();
    WatchAd();
    EXPECT_EQ(Crystals(), 15);
    EXPECT_EQ(crystal->gameObject().transform().Children().size(), 0u) << "no flying icons";
    // A step between ads; with a load time of zero the next one is ready after it.
    Frames(1);
    shop->BuySpeedForAd();
    ASSERT_TRUE(network.Close()) << "closed early";
    EXPECT_TRUE(bonuses->bonusSpeed.elements.empty());
    Frames(1);
    shop->BuySpeedForAd();
    WatchAd();
    ASSERT_EQ(bonuses->bonusSpeed.elements.size(), 1u);
    EXPECT_EQ(bonuses->bonusSpeed.elements[0].value, 2.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"event ads_crystalSHOP", "event ads_speedSHOP"}));
    EXPECT_EQ(Count("sound TapButton (windows 1)"), 0) << "the ad offers make no click";
}

// The shown amount, the paid amount and WarpAmount have to agree. The two workers give the warp an
// income to multiply.
TEST_F(RewardWindowsTest, ATimeWarpShowsAndPaysTheIncomeOfItsSeconds) {
    Boot(10, 2);
    Open(shop->gameObject());
    const Number amount = ShopScreen::WarpAmount(shop->buttonsTimeWarps[0]);
    EXPECT_EQ(shop->buttonsTimeWarps[0].secondsView->text, amount.ToString());
    const double before = MoneyHeld();
    shop->BuyTimeWarp(0);
    EXPECT_NEAR(MoneyHeld() - before, amount.ToFloat(), amount.ToFloat() * 1e-3);
    EXPECT_EQ(Crystals(), 5);
    EXPECT_EQ(Events(), (std::vector<std::string>{"event SHOP_time3600"}));
}

// The general form drops trailing zeros, so 2.0 is written "2", and it rounds the float 0.1 to
// "0.1". The separator follows the number setting, so the same offer can log "1.5" on one device
// and "1,5" on another.
TEST(ShopEventNames, TheMultiplierIsWrittenInGeneralFormWithTheDeviceSeparator) {
    struct Case {
        float value;
        int seconds;
        const char* separator;
        const char* speed;
        const char* damage;
    };
    const Case cases[] = {{2.0f, 300, ".", "SHOP_2time300", "SHOP_2power300"},
                          {1.5f, 60, ".", "SHOP_1.5time60", "SHOP_1.5power60"},
                          {1.5f, 60, ",", "SHOP_1,5time60", "SHOP_1,5power60"},
                          {0.1f, 5, ".", "SHOP_0.1time5", "SHOP_0.1power5"}};
    // The separator is shared by the whole process, so it is kept and put back for the tests that
    // follow. The checks in the loop are of the kind that do not stop the test, so a failure still
    // reaches the line that restores it.
    const std::string saved = Number::DecimalSeparator();
    for (const Case& c : cases) {
        Number::SetDecimalSeparator(c.separator);
        EXPECT_EQ(ShopScreen::SpeedEvent(c.value, c.seconds), c.speed);
        EXPECT_EQ(ShopScreen::DamageEvent(c.value, c.seconds), c.damage);
    }
    Number::SetDecimalSeparator(saved);
}

}  // namespace
}  // namespace stratum
