// Currencies in a small scene: start-up order and loading, the change steps,
// takes and adds with their feedback, and the animated add.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Number.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyAnimation.h"
#include "economy/CurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/RecordingAudio.h"
#include "support/RecordingVibrator.h"
#include "support/StoredKeys.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Korvel::Currency {
namespace {

namespace StoredKey = stratum::testing::StoredKey;

using stratum::Number;
using stratum::testing::RecordingAudio;
using stratum::testing::RecordingVibrator;

// One trace of everything observable, in order: sounds, haptics, callbacks.
std::vector<std::string> trace;

// Given to the save manager as nameProject and put in front of each stored key, as in
// T_MoneyMainPart.
constexpr const char* kPrefix = "T_";
// A frame length and wait that add up exactly in binary.
constexpr double kFrame = 1.0 / 64.0;

class CurrencyTest : public ::testing::Test {
protected:
    // The trace is a global shared by all tests, so each one has to start by emptying it. The
    // fixed seed makes the random choices behind the icons' flight repeat from run to run.
    void SetUp() override {
        trace.clear();
        engine::Random::Seed(7);
    }

    // Builds the scene: currencies first in creation order, so only the
    // execution order can make the manager's keys land before they load.
    void Load(Number moneyStart = Number::Raw(0.0f, 0), Number crystalStart = Number::Raw(10.0f, 0),
              bool withAnimation = false) {
        // The start values are captured by copy because the steps are kept by the world and must
        // not depend on Load's parameters. Tests use money as soon as Load returns, so LoadScene
        // has to have run the step by then.
        world.RegisterScene("Main", [=, this](engine::SceneSteps& steps) {
            steps.Add([=, this] {
                money = &engine::GameObject::Create("Money").AddComponent<Currency>();
                // Start values, manager links and the key prefix are all assigned after
                // AddComponent. The currencies must therefore load only once the whole step has
                // run, not at the moment they are added.
                money->startValue = moneyStart;
                crystal = &engine::GameObject::Create("Crystal").AddComponent<Currency>();
                crystal->startValue = crystalStart;
                if (withAnimation) BuildAnimation();
                auto& managerObject = engine::GameObject::Create("CurrencyManager");
                auto& manager = managerObject.AddComponent<CurrencyManager>();
                manager.money = money;
                manager.crystal = crystal;
                engine::GameObject::Create("SaveManager")
                    .AddComponent<Korvel::Save::SaveManager>()
                    .nameProject = kPrefix;
                // Audio and vibrator write into the same trace as the currency callbacks, so a
                // test can check the order between sounds, haptics and events and not just their
                // number.
                engine::GameObject::Create("Audio").AddComponent<RecordingAudio>().journal = &trace;
                engine::GameObject::Create("Vibrate").AddComponent<RecordingVibrator>().journal = &trace;
            });
        });
        world.LoadScene("Main");
    }

    void BuildAnimation() {
        auto& canvas = engine::GameObject::Create("TopBar");
        animation = &canvas.AddComponent<CurrencyAnimation>();
        auto& start = engine::GameObject::Create("DefaultStart");
        start.transform().SetPosition({100.0f, 200.0f, 0.0f});
        auto& finish = engine::GameObject::Create("MoneyLabel");
        finish.transform().SetPosition({-400.0f, 900.0f, 0.0f});
        auto& icon = engine::GameObject::Create("MoneyIcon");
        animation->defaultStartTransform = &start;
        animation->finishTransform = &finish;
        animation->finishIcon = &icon;
        animation->finishScale = 1.5f;
        // Exactly 8 frames of 1/64 s, so waits end on a frame boundary and the tests can name the
        // very frame in which a credit lands.
        animation->timeBetweenSpawn = 0.125f;
        // A factory, not a shared object: each call makes a new coin, which the animation then
        // holds as a child until it has arrived.
        animation->iconPrefab = []() -> engine::GameObject& { return engine::GameObject::Create("Coin"); };
        // Needs money to exist already, so Load calls this after creating it. Crystal gets no
        // animation, and its adds are credited at once.
        money->currencyAnimation = animation;
    }

    // 64 frames make one second of game time.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }

    void Store(const std::string& key, float value) { world.store().SetFloat(kPrefix + key, value); }
    void Store(const std::string& key, int value) { world.store().SetInt(kPrefix + key, value); }
    // Empty when the key is absent, which lets a test tell "nothing saved" from a saved 0.
    std::optional<float> StoredFloat(std::string_view key) { return world.store().GetFloat(kPrefix + std::string(key)); }
    std::optional<int> StoredInt(std::string_view key) { return world.store().GetInt(kPrefix + std::string(key)); }

    // Records the currency's own callbacks into the trace.
    void Observe(Currency& currency) {
        // Most tests subscribe after their first frame, which keeps the start-up announcement of
        // the current amount out of the trace.
        currency.OnAdding().Subscribe([](Number n) { trace.push_back("adding " + n.ToString()); });
        currency.OnSpent().Subscribe([] { trace.push_back("spent"); });
        currency.OnChanging().Subscribe([](Number n) { trace.push_back("changing " + n.ToString()); });
        currency.OnNotEnough().Subscribe([] { trace.push_back("not enough"); });
    }

    engine::World world;
    Currency* money = nullptr;
    Currency* crystal = nullptr;
    CurrencyAnimation* animation = nullptr;
};

using Trace = std::vector<std::string>;

TEST_F(CurrencyTest, FirstRunStartsFromTheStartValuesAndAnnouncesThemOnTheFirstFrame) {
    Load(Number::Raw(1500.0f, 0), Number::Raw(10.0f, 0));
    // The designer's value as entered, not normalized; nothing is saved yet.
    EXPECT_EQ(money->CurrentValue().mainPart, 1500.0f);
    EXPECT_EQ(money->CurrentValue().powerPart, 0);
    EXPECT_EQ(crystal->Value().mainPart, 10.0f);
    EXPECT_FALSE(world.store().HasKey("T_MoneyMainPart"));
    EXPECT_EQ(money->SaveKey(), "Money");
    EXPECT_EQ(crystal->SaveKey(), "Crystal");
    EXPECT_EQ(CurrencyManager::Money(), money);
    EXPECT_EQ(CurrencyManager::Crystal(), crystal);

    // Subscribed before the first frame on purpose, since the announcement comes in that frame and
    // would otherwise be missed.
    Observe(*money);
    Frame();
    EXPECT_EQ(trace, Trace{"changing 1.5K"});
    EXPECT_FALSE(world.store().HasKey("T_MoneyMainPart"));

    // The first change normalizes and saves: 1500 + 1 = 1501 is stored as 150.1 with power 1, that
    // is 150.1 * 10.
    money->AddWithoutAnimation(1);
    EXPECT_EQ(StoredFloat(StoredKey::MoneyMainPart), 150.1f);
    EXPECT_EQ(StoredInt(StoredKey::MoneyPowerPart), 1);
}

struct LoadCase {
    const char* name;
    // Empty with warns set means that a string is stored under the mantissa's key instead of a
    // float; empty without it means the key is absent.
    std::optional<float> mainPart;
    std::optional<int> powerPart;
    float expectedMain;
    int expectedPower;
    bool warns;
};

TEST(CurrencyLoadTest, SavedAmountsLoadNormalizedUnderTheManagersKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // An amount is mantissa * 10^power, and a positive power goes with a mantissa from 100 up to
    // 1000: 12345 * 10^0 becomes 123.45 * 10^2, and 25 * 10^2 becomes 250 * 10^1. An unusable
    // mantissa discards the saved power too and falls back to the start value of 1500, which is
    // kept as entered.
    const LoadCase cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, 1500.0f, 0, false},
        {"mantissa without power", 250.0f, std::nullopt, 250.0f, 0, false},
        {"normal form", 123.5f, 4, 123.5f, 4, false},
        {"too large a mantissa", 12345.0f, 0, 123.45f, 2, false},
        {"too small a mantissa", 25.0f, 2, 250.0f, 1, false},
        {"not a number", nan, 3, 1500.0f, 0, true},
        {"infinite", inf, 0, 1500.0f, 0, true},
        {"minus infinite", -inf, 0, 1500.0f, 0, true},
        {"not a float", std::nullopt, 3, 1500.0f, 0, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        engine::Log::SetCapture([&](engine::LogLevel level, std::string_view tag, std::string_view message) {
            if (level == engine::LogLevel::Warning && tag == "currency") warnings.emplace_back(message);
        });
        {
            // The world lives in an inner block so that it is gone before the capture is cleared;
            // warnings from its shutdown would be counted too.
            engine::World fresh;
            if (c.mainPart) {
                fresh.store().SetFloat("T_MoneyMainPart", *c.mainPart);
            } else if (c.warns) {
                fresh.store().SetString("T_MoneyMainPart", "12");
            }
            if (c.powerPart) fresh.store().SetInt("T_MoneyPowerPart", *c.powerPart);
            // The crystal's keys, to show each currency reads its own.
            fresh.store().SetFloat("T_CrystalMainPart", 42.0f);
            Currency* loaded = nullptr;
            Currency* otherLoaded = nullptr;
            fresh.RegisterScene("Main", [&](engine::SceneSteps& steps) {
                steps.Add([&] {
                    loaded = &engine::GameObject::Create("Money").AddComponent<Currency>();
                    loaded->startValue = Number::Raw(1500.0f, 0);
                    otherLoaded = &engine::GameObject::Create("Crystal").AddComponent<Currency>();
                    auto& manager =
                        engine::GameObject::Create("CurrencyManager").AddComponent<CurrencyManager>();
                    manager.money = loaded;
                    manager.crystal = otherLoaded;
                    engine::GameObject::Create("SaveManager")
                        .AddComponent<Korvel::Save::SaveManager>()
                        .nameProject = kPrefix;
                });
            });
            fresh.LoadScene("Main");
            EXPECT_EQ(loaded->CurrentValue().mainPart, c.expectedMain);
            EXPECT_EQ(loaded->CurrentValue().powerPart, c.expectedPower);
            EXPECT_EQ(otherLoaded->CurrentValue().mainPart, 42.0f);
            // Loading saves nothing back.
            EXPECT_EQ(fresh.store().HasKey("T_MoneyPowerPart"), c.powerPart.has_value());
        }
        // The capture holds a reference to this iteration's vector and must be dropped before that
        // vector goes out of scope.
        engine::Log::SetCapture({});
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
        // A failed EXPECT does not stop the test, so the emptiness check keeps the index below
        // valid when no warning came.
        if (c.warns && !warnings.empty()) {
            EXPECT_NE(warnings[0].find("MoneyMainPart"), std::string::npos);
        }
    }
}

struct TakeCase {
    const char* name;
    int take;
    bool result;
    // The mantissa held afterwards. For an accepted take it is also the mantissa that must have
    // been saved.
    float left;
    Trace trace;
};

TEST_F(CurrencyTest, TakeSpendsOnlyWhatIsHeldAndGivesFeedbackOtherwise) {
    // The feedback follows the direction of the change: a take of 0 is accepted and announced, but
    // without sound or spent callback because nothing went down. A negative take is refused in
    // silence, without the sound and haptics of a shortage.
    const TakeCase cases[] = {
        {"exactly all", 100, true, 0.0f, {"sound SpentMoney", "spent", "changing 0"}},
        {"one more",
         101,
         false,
         100.0f,
         {"sound NotEnoughMoney", "vibrate peek", "vibrate nope", "not enough"}},
        {"negative", -5, false, 100.0f, {}},
        {"zero", 0, true, 100.0f, {"changing 100"}},
        {"part", 40, true, 60.0f, {"sound SpentMoney", "spent", "changing 60"}},
    };
    Load();
    Frame();
    Observe(*money);
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from 100. This write itself saves and leaves entries in the
        // trace, so the keys and the trace have to be cleared after it and before the take.
        money->SetCurrentValue(Number(100));
        world.store().DeleteKey("T_MoneyMainPart");
        world.store().DeleteKey("T_MoneyPowerPart");
        trace.clear();
        EXPECT_EQ(money->Take(c.take), c.result);
        EXPECT_EQ(money->CurrentValue().mainPart, c.left);
        EXPECT_EQ(trace, c.trace);
        // Every accepted take saves, a take of 0 included; a refusal saves nothing.
        EXPECT_EQ(StoredFloat(StoredKey::MoneyMainPart), c.result ? std::optional<float>(c.left) : std::nullopt);
        EXPECT_EQ(StoredInt(StoredKey::MoneyPowerPart), c.result ? std::optional<int>(0) : std::nullopt);
    }
}

// The button whose click asked for more than is held shakes; one that paid,
// and a refusal outside any click, shake nothing.
TEST_F(CurrencyTest, AButtonAskingForMoreThanIsHeldIsRefused) {
    Load();
    Frame();
    money->SetCurrentValue(Number(100));
    engine::GameObject& object = engine::GameObject::Create("buy");
    engine::Button& buy = object.AddComponent<engine::Button>();
    int price = 40;
    // price is captured by reference, so the later change to 500 applies to the next click without
    // subscribing again.
    buy.onClick += [&] { money->Take(price); };
    buy.Click();
    EXPECT_FALSE(buy.Refusing());
    price = 500;
    // The same refusal as in the click below, but called directly: no button is being clicked, so
    // there is none to shake.
    EXPECT_FALSE(money->Take(price));
    EXPECT_FALSE(buy.Refusing());
    buy.Click();
    EXPECT_TRUE(buy.Refusing());
    EXPECT_EQ(money->CurrentValue().mainPart, 60.0f);
}

TEST_F(CurrencyTest, CrystalsHaveTheirOwnSoundsAndBothHapticsOnARefusal) {
    Load();
    Frame();
    EXPECT_TRUE(crystal->Take(4));
    EXPECT_FALSE(crystal->Take(7));
    // 10 - 4 leaves 6, so the take of 7 is refused. Callbacks are missing here because the crystal
    // is not observed; only sounds and haptics reach the trace.
    EXPECT_EQ(trace, (Trace{"sound SpentCrystal", "sound NotEnoughCrystal", "vibrate peek", "vibrate nope"}));
    EXPECT_EQ(StoredFloat(StoredKey::CrystalMainPart), 6.0f);
    EXPECT_FALSE(world.store().HasKey("T_MoneyMainPart"));
}

TEST_F(CurrencyTest, CheckComparesWithTheAmountHeld) {
    // 250 * 10^1 is 2500, so 2500 is just covered and 2501 is not. A negative price passes this
    // check, although Take refuses a negative amount.
    Load(Number::Raw(250.0f, 1));
    EXPECT_TRUE(money->Check(2500));
    EXPECT_FALSE(money->Check(2501));
    EXPECT_TRUE(money->Check(-1));
}

TEST_F(CurrencyTest, ANonPositiveAddChangesAndSavesNothing) {
    Load();
    Frame();
    Observe(*money);
    // Both overloads, Number and int, and both ways of adding have to reject zero and negative
    // amounts.
    money->AddWithoutAnimation(Number(0));
    money->AddWithoutAnimation(0);
    money->AddWithoutAnimation(-3);
    money->AddWithoutAnimation(Number(-3));
    money->Add(0);
    money->Add(-8);
    EXPECT_EQ(trace, Trace{});
    // Counts the entire store, so a save under any key would show, not just one under the money
    // keys.
    EXPECT_EQ(world.store().Count(), 0u);

    money->AddWithoutAnimation(Number(2.5f, 3));
    money->AddWithoutAnimation(7);
    // 2500 + 7 = 2507 still displays as 2.5K, so the second change looks the same in the trace.
    // The stored 250.7 with power 1 proves that the 7 was counted.
    EXPECT_EQ(trace, (Trace{"adding 2.5K", "changing 2.5K", "adding 7", "changing 2.5K"}));
    EXPECT_EQ(StoredFloat(StoredKey::MoneyMainPart), 250.7f);
    EXPECT_EQ(StoredInt(StoredKey::MoneyPowerPart), 1);
}

TEST_F(CurrencyTest, AWriteOfAnEqualValueRunsOnlyTheChangeAndTheSave) {
    Load(Number::Raw(5.0f, 0));
    Frame();
    Observe(*money);
    money->SetCurrentValue(Number(5));
    // A plain write of a smaller amount gives the sound and the spent callback too, so this
    // feedback comes from the change itself and not from Take.
    money->SetCurrentValue(Number(3));
    EXPECT_EQ(trace, (Trace{"changing 5", "sound SpentMoney", "spent", "changing 3"}));
    EXPECT_EQ(StoredFloat(StoredKey::MoneyMainPart), 3.0f);
}

TEST_F(CurrencyTest, AnimatedAddCreditsWhenTheLastIconIsSentOnTopOfWhatIsHeldThen) {
    Load(Number::Raw(100.0f, 0), Number::Raw(10.0f, 0), true);
    Frame();
    Observe(*money);
    money->Add(50);
    // Add returns with the first icon spawned and the sound played, but with no adding or changing
    // entry: the amount is not credited yet.
    EXPECT_EQ(trace, Trace{"sound SpawnMoney"});
    EXPECT_EQ(animation->transform().ChildCount(), 1);
    // Spent while the icons fly: not undone by the credit.
    EXPECT_TRUE(money->Take(30));
    trace.clear();

    // Ten icons, one every 0.125 s: the credit lands with the tenth wait.
    Frame(79);
    EXPECT_EQ(money->CurrentValue().mainPart, 70.0f);
    Frame();
    EXPECT_EQ(money->CurrentValue().mainPart, 120.0f);
    const int arrived = static_cast<int>(std::count(trace.begin(), trace.end(), "sound AddMoney"));
    EXPECT_GT(arrived, 0);
    EXPECT_LT(arrived, 10);  // the last icons are still in flight
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "adding 50"), 1);

    // One more second is enough for the remaining icons to land. Each arrival makes its own sound
    // and haptic.
    Frame(64);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sound AddMoney"), 10);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "vibrate pop"), 10);
    // The spawn sound was cleared from the trace earlier, and none followed: it plays once for the
    // whole play, not once per icon.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sound SpawnMoney"), 0);
    EXPECT_EQ(animation->transform().ChildCount(), 0);
    EXPECT_EQ(money->CurrentValue().mainPart, 120.0f);
    EXPECT_EQ(animation->finishIcon->transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(CurrencyTest, AnIconBurstsWithinTheRadiusAroundItsStartThenArrivesAtTheFinish) {
    Load(Number::Raw(0.0f, 0), Number::Raw(10.0f, 0), true);
    animation->countSpawnedIcons = 1;
    animation->deviationTime = 0.0f;
    Frame();
    auto& start = engine::GameObject::Create("Chest");
    start.transform().SetPosition({-50.0f, -300.0f, 0.0f});
    std::optional<glm::vec3> arrival;
    // Reads the icon during the event, so the icon must still be a child at that moment and may be
    // removed only afterwards.
    animation->OnFinishFlyViewCurrency.Subscribe(
        [&] { arrival = animation->transform().GetChild(0)->Position(); });

    // An explicit start replaces the default one at (100, 200), so the icon has to appear at the
    // chest, at scale 0.
    money->Add(5, &start.transform());
    ASSERT_EQ(animation->transform().ChildCount(), 1);
    engine::Transform& icon = *animation->transform().GetChild(0);
    EXPECT_EQ(icon.Position(), glm::vec3(-50.0f, -300.0f, 0.0f));
    EXPECT_EQ(icon.LocalScale(), glm::vec3(0.0f));

    // The burst grows the icon to full size while it moves out to its point.
    int frames = 0;
    float distance = 0.0f;
    // The frame limit keeps a burst that never reaches full size from hanging the test. The
    // distance is measured from the chest at (-50, -300), hence the + 50 and + 300.
    while (icon.LocalScale().x < 1.0f && frames < 64) {
        const glm::vec3 p = icon.Position();
        distance = glm::length(glm::vec2(p.x + 50.0f, p.y + 300.0f));
        EXPECT_LE(distance, 300.0f + 1e-3f);
        EXPECT_EQ(p.z, 0.0f);
        Frame();
        ++frames;
    }
    // The burst takes half a second; two frames of slack cover the frames at either end.
    EXPECT_NEAR(frames * kFrame, 0.5, 2 * kFrame);
    EXPECT_GT(distance, 0.0f);

    for (int i = 0; i < 64 && !arrival; ++i) Frame();
    ASSERT_TRUE(arrival.has_value());
    EXPECT_NEAR(arrival->x, -400.0f, 1e-3f);
    EXPECT_NEAR(arrival->y, 900.0f, 1e-3f);
    Frame();
    EXPECT_EQ(animation->transform().ChildCount(), 0);
    EXPECT_EQ(money->CurrentValue().mainPart, 5.0f);
}

TEST_F(CurrencyTest, UiIconsTakeTheFinishsAnchorsAndFlyBetweenCanvasPositions) {
    Load(Number::Raw(0.0f, 0), Number::Raw(10.0f, 0), true);
    animation->countSpawnedIcons = 1;
    animation->gameObject().AddComponent<engine::RectTransform>().Stretch();
    auto& finishRect = animation->finishTransform->AddComponent<engine::RectTransform>();
    // The canvas positions expected below follow from a canvas of 1080 x 1920: the finish lies at
    // (1080 - 100, 1920 - 80) = (980, 1840), and the button at (0.5 * 1080, 300) = (540, 300).
    finishRect.Anchor({1.0f, 1.0f}, {120.0f, 120.0f}, {-100.0f, -80.0f});
    auto& startObject = engine::GameObject::Create("Button");
    startObject.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.0f}, {200.0f, 90.0f}, {0.0f, 300.0f});
    animation->iconPrefab = []() -> engine::GameObject& {
        auto& coin = engine::GameObject::Create("Coin");
        coin.AddComponent<engine::RectTransform>();
        return coin;
    };
    Frame();
    std::optional<glm::vec2> arrival;
    animation->OnFinishFlyViewCurrency.Subscribe([&] {
        arrival = animation->transform()
                      .GetChild(0)
                      ->gameObject()
                      .GetComponent<engine::RectTransform>()
                      ->CanvasPosition();
    });

    money->Add(1, &startObject.transform());
    const auto* icon = animation->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    // The icon takes the finish's corner anchors but must still appear at the button, so its
    // offset has to be converted: seen from the corner (1080, 1920), the button lies at (-540,
    // -1620).
    EXPECT_EQ(icon->AnchorMin(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(icon->AnchorMax(), glm::vec2(1.0f, 1.0f));
    const glm::vec2 from = icon->CanvasPosition();
    EXPECT_NEAR(from.x, 540.0f, 1e-3f);
    EXPECT_NEAR(from.y, 300.0f, 1e-3f);
    for (int i = 0; i < 128 && !arrival; ++i) Frame();
    ASSERT_TRUE(arrival.has_value());
    EXPECT_NEAR(arrival->x, 980.0f, 1e-3f);
    EXPECT_NEAR(arrival->y, 1840.0f, 1e-3f);
}

TEST_F(CurrencyTest, EachArrivalPulsesTheDisplayUpToTheFinishScaleAndBack) {
    Load(Number::Raw(0.0f, 0), Number::Raw(10.0f, 0), true);
    animation->countSpawnedIcons = 1;
    Frame();
    money->Add(1);
    float largest = 1.0f;
    for (int i = 0; i < 128; ++i) {
        Frame();
        largest = std::max(largest, animation->finishIcon->transform().LocalScale().x);
    }
    // The scale is sampled once per frame and the exact peak may fall between two frames, so the
    // lower bound stays below the finish scale of 1.5.
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.5f);
    EXPECT_EQ(animation->finishIcon->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(trace, (Trace{"sound SpawnMoney", "sound AddMoney", "vibrate pop"}));
}

TEST_F(CurrencyTest, AStoppedPlayStillCreditsAtOnceAndOnlyOnce) {
    Load(Number::Raw(0.0f, 0), Number::Raw(10.0f, 0), true);
    Frame();
    money->Add(50);
    // Ten frames are about 0.16 s, well before the regular credit at 1.25 s, so the 50 that
    // follows can only come from the deactivation.
    Frame(10);
    EXPECT_EQ(money->CurrentValue().mainPart, 0.0f);
    animation->gameObject().SetActive(false);
    EXPECT_EQ(money->CurrentValue().mainPart, 50.0f);
    // Inactive: no play can start, so the amount comes at once.
    money->Add(7);
    EXPECT_EQ(money->CurrentValue().mainPart, 57.0f);
    animation->gameObject().SetActive(true);
    // More than three seconds, longer than a whole play: switching the object back on must neither
    // resume the stopped play nor pay its 50 again.
    Frame(200);
    EXPECT_EQ(money->CurrentValue().mainPart, 57.0f);
}

TEST_F(CurrencyTest, WithoutAnAnimationAnAddCreditsAtOnce) {
    Load();
    Frame();
    crystal->Add(3);
    EXPECT_EQ(crystal->CurrentValue().mainPart, 13.0f);
    // An add without an animation makes no sound of its own, and the crystal is not observed, so
    // the trace stays empty.
    EXPECT_EQ(trace, Trace{});
}

TEST_F(CurrencyTest, PlaysRunSideBySideEachWithItsOwnIcons) {
    Load(Number::Raw(0.0f, 0), Number::Raw(10.0f, 0), true);
    Frame();
    money->Add(1);
    Frame(4);
    money->Add(2);
    // Four frames in, the first play has not reached its second icon, due after eight, so the two
    // children are the first icon of each play.
    EXPECT_EQ(animation->transform().ChildCount(), 2);
    // The first play started at frame 0 and credits at frame 80; the second started at frame 4 and
    // credits at frame 84. With 4 + 76 frames only the first amount has come, and four more bring
    // 1 + 2 = 3.
    Frame(76);
    EXPECT_EQ(money->CurrentValue().mainPart, 1.0f);
    Frame(4);
    EXPECT_EQ(money->CurrentValue().mainPart, 3.0f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sound SpawnMoney"), 2);
}

}  // namespace
}  // namespace Korvel::Currency
