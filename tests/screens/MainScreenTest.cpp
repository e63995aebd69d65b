// The main screen, the upgrade screen, the settings window, the top bar and
// the level-complete screen in a small scene with the real managers: the
// hint hands and the worker level, caps and "MAX", the badge, the bonus
// marks, the falling gift on main-screen time, shadows across a restart,
// the vibration toggle, the shop buttons under the shop, and the next-level
// button.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScreenScene.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreenPrefabs.h"
#include "support/StoredKeys.h"

namespace stratum::test {
namespace {

using stratum::testing::StoredKey::CurrentDamageLevel;
using stratum::testing::StoredKey::CurrentProfitLevel;

// Drives whole screens through the scene that ScreenScene builds: a test sets hooks such as
// levels, screenData or built, calls Boot or Restart, then presses buttons and lets frames or
// seconds pass. Checks read both what the player sees (text, sprites, active objects) and what
// lies behind it (stored keys, track levels, the balance). The hooks are set before the Boot or
// Restart that is meant to use them. The journal records side effects such as sounds and vibration
// as text lines, so their number and order can be checked.
class MainScreenTest : public ScreenScene {
protected:
    // Counts entries equal to the whole line; an entry that merely contains the text is not
    // counted.
    int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
    // The upgrade screen's back button (a designer-wired return).
    engine::Button* BackButton() const {
        // Gives null when the child or its Button is absent, so renaming buttonBack in the prefab
        // breaks each test that returns from the upgrade screen.
        engine::Transform* back = upgradeScreen->transform().Find("buttonBack");
        return back ? back->gameObject().GetComponent<engine::Button>() : nullptr;
    }
};

// The number of workers picks the hand: none shows the buying hand, one the acceleration hand, two
// neither.
TEST_F(MainScreenTest, TheWorkerLevelStartsAtZeroAndTheHandsFollowTheFirstDiggers) {
    Boot();
    EXPECT_EQ(TextOf(main->buttonWorker.level), "0");
    EXPECT_TRUE(Active(main->buyWorkerHand));
    EXPECT_FALSE(Active(main->accelerateGameHand));

    Press(main->buttonWorker.button.Get());  // the first worker is free
    ASSERT_EQ(UpgradeManager::CountWorkers(), 1);
    EXPECT_EQ(TextOf(main->buttonWorker.level), "1");
    EXPECT_FALSE(Active(main->buyWorkerHand));
    EXPECT_TRUE(Active(main->accelerateGameHand)) << "one worker and the key absent";
    EXPECT_EQ(journal.front(), "sound TapButton") << "the handler's click comes first";

    // Pays in exactly the price of the second digger, since only the first one is free.
    Give(UpgradeManager::DiggerCost());
    Press(main->buttonWorker.button.Get());
    ASSERT_EQ(UpgradeManager::CountWorkers(), 2);
    EXPECT_FALSE(Active(main->accelerateGameHand)) << "a second digger hides it, never tapped or not";
    // Hiding the hand through a second digger must not count as using the hint, so the key stays
    // unwritten; only a tap spends it.
    EXPECT_FALSE(Stored(MainScreen::AccelerateGameHandKey));
}

// The hint is spent by the tap itself, even with no worker there to speed up. The worker count
// alone would show the hand after the first purchase, so the stored key has to win over it.
TEST_F(MainScreenTest, ATapBeforeTheFirstDiggerConsumesTheAccelerationHint) {
    Boot();
    tapInput->OnPointerDown({});
    Frames(1);
    // The fallback is false, so a true result can only come from a stored key.
    EXPECT_TRUE(Korvel::Save::SaveManager::GetKey(MainScreen::AccelerateGameHandKey, false));
    Press(main->buttonWorker.button.Get());
    EXPECT_FALSE(Active(main->accelerateGameHand));

    Restart();
    EXPECT_FALSE(Active(main->accelerateGameHand)) << "one worker, but the hint is spent for good";
}

// Invokes the characters' event by hand, so no digger has to tire first. The button follows each
// change of the flag, while the hand appears for the first true only.
TEST_F(MainScreenTest, TheWakeHandShowsOnceForSleepersAndNeverAgain) {
    Boot();
    characters->OnChangeCountSpeedDiggers.Invoke(true);
    EXPECT_TRUE(Active(main->buttonWake));
    EXPECT_TRUE(Active(main->wakeHand));
    characters->OnChangeCountSpeedDiggers.Invoke(false);
    EXPECT_FALSE(Active(main->buttonWake));
    EXPECT_FALSE(Active(main->wakeHand));
    characters->OnChangeCountSpeedDiggers.Invoke(true);
    EXPECT_TRUE(Active(main->buttonWake));
    EXPECT_FALSE(Active(main->wakeHand)) << "the key is stored on the first change";
}

// A cap of 1 reads "MAX" at level 0; a level bought above a later level's
// cap shows its cost, can never be bought, and a press is refused. Both on
// the main screen's profit track and the upgrade screen's damage track.
TEST_F(MainScreenTest, CapsShowMaxOrAGreyedCostAndRefuseThePress) {
    // The field max is the expected reading: true for "MAX", false for a greyed cost with a lock.
    struct Case {
        const char* name;
        int cap;
        int boughtLevel;
        bool max;
    };
    // A track is full when level + 1 equals the cap: 0 + 1 = 1 gives "MAX". At level 5 under a cap
    // of 3, 6 is not 3, so the cost stays, yet 5 is not below 3 - 1 and buying is refused.
    const Case cases[] = {
        {"a cap of 1 at level 0", 1, 0, true},
        {"a level above the new cap", 3, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levels = [&c](LevelSet& set) {
            set.levels[0].maxProfitLevel = c.cap;
            set.levels[0].maxDamageLevel = c.cap;
        };
        Boot({{std::string(CurrentProfitLevel), c.boughtLevel}, {std::string(CurrentDamageLevel), c.boughtLevel}});
        // Plenty of money rules out the price as the reason for a grey button, which leaves the
        // cap.
        Give(1000000);
        Press(main->buttonUpgradeWindow.Get());  // the upgrade screen's first frame
        ASSERT_EQ(manager->CurrentScreen(), &upgradeScreen->gameObject());

        // Takes one button from each screen, so both screens are held to the same rule for caps.
        for (const MainScreen::ButtonUpgrade* button : {&main->buttonProfit, &upgradeScreen->buttonDamage}) {
            EXPECT_EQ(SpriteOf(button->possibleView), "keyGrey");
            const std::string cost = TextOf(button->cost);
            if (c.max) {
                EXPECT_EQ(cost, "MAX");
            } else {
                EXPECT_NE(cost, "MAX");
                EXPECT_FALSE(cost.empty());
            }
            ASSERT_TRUE(button->lockMark);
            // The lock and "MAX" exclude each other: a full track is grey without a lock, a
            // refused one is grey with it.
            EXPECT_NE(button->lockMark->ActiveSelf(), c.max) << "a greyed cost also shows the lock";
        }
        const Number held = money->CurrentValue();
        // Each button is pressed while its own screen is the current one: damage here, profit
        // after the way back.
        Press(upgradeScreen->buttonDamage.button.Get());
        EXPECT_EQ(UpgradeManager::CurrentDamageLevel(), c.boughtLevel);
        Press(BackButton());
        ASSERT_EQ(manager->CurrentScreen(), &main->gameObject());
        Press(main->buttonProfit.button.Get());
        EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), c.boughtLevel);
        EXPECT_EQ(money->CurrentValue().ToFloat(), held.ToFloat()) << "nothing was taken";
        world.reset();
    }
}

// The buttons skip their writes while nothing they show moves; after every
// change of the money, a purchase and a fresh start of the tracks, each of
// the six buttons must still show what its track, its cap and the money
// make of it, worked out here from the prices alone.
TEST_F(MainScreenTest, EveryMoneyChangeLeavesTheUpgradeButtonsShowingTheirTracksAsTheyStand) {
    // Levels count from 0, so a cap of 3 makes level 2 the last one and lets the test reach "MAX"
    // in a few purchases.
    levels = [](LevelSet& set) { set.levels[0].maxSpeedLevel = 3; };
    Boot();
    Press(main->buttonUpgradeWindow.Get());  // the upgrade screen's first frame wires it
    Press(BackButton());
    const LevelData& level = *generator->CurrentLevel();
    // Level and price are kept as function pointers because they change with each purchase and
    // must be read afresh at every check. The cap is a plain number, which holds as long as the
    // test stays on one level.
    struct Track {
        const char* name;
        const MainScreen::ButtonUpgrade* button;
        int (*current)();
        Number (*price)();
        int cap;
        bool workers;
    };
    // Three tracks sit on the main screen and three on the upgrade screen; only the latter feed
    // the badge.
    const Track tracks[] = {
        {"profit", &main->buttonProfit, &UpgradeManager::CurrentProfitLevel, &UpgradeManager::ProfitPrice,
         level.maxProfitLevel, false},
        {"speed", &main->buttonSpeed, &UpgradeManager::CurrentSpeedLevel, &UpgradeManager::SpeedPrice,
         level.maxSpeedLevel, false},
        {"workers", &main->buttonWorker, &UpgradeManager::CountWorkers, &UpgradeManager::DiggerPrice,
         level.maxCountWorkers, true},
        {"damage", &upgradeScreen->buttonDamage, &UpgradeManager::CurrentDamageLevel, &UpgradeManager::DamagePrice,
         level.maxDamageLevel, false},
        {"stamina", &upgradeScreen->buttonStamina, &UpgradeManager::CurrentStaminaLevel,
         &UpgradeManager::StaminaPrice, level.maxStaminaLevel, false},
        {"critical", &upgradeScreen->buttonCriticalChance, &UpgradeManager::CurrentCriticalChanceLevel,
         &UpgradeManager::CriticalChancePrice, level.maxCriticalChanceLevel, false},
    };
    // Works out the expected look of all six buttons from level, cap, price and balance, without
    // asking the buttons. A write skipped by mistake then shows up as a difference at the named
    // step and track.
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        int badge = 0;
        for (const Track& t : tracks) {
            SCOPED_TRACE(t.name);
            const int current = t.current();
            const Number price = t.price();
            // Workers are a count and are full at the cap itself; the other tracks are levels from
            // 0 and are full one below it. With a cap of 3 that means 3 workers, but level 2.
            const bool max = t.workers ? current == t.cap : current + 1 == t.cap;
            // Equality decides "MAX" and less-than decides buying, so a level beyond its cap is
            // neither full nor for sale.
            const bool possible = money->Check(price) && (t.workers ? current < t.cap : current < t.cap - 1);
            // The badge belongs to the upgrade screen, so profit, speed and workers are left out
            // however affordable they are.
            if (t.button == &upgradeScreen->buttonDamage || t.button == &upgradeScreen->buttonStamina ||
                t.button == &upgradeScreen->buttonCriticalChance)
                badge += possible ? 1 : 0;
            EXPECT_EQ(SpriteOf(t.button->possibleView), possible ? "keyGreen" : "keyGrey");
            EXPECT_EQ(TextOf(t.button->cost), max ? "MAX" : price.ToString());
            ASSERT_TRUE(t.button->lockMark);
            // Leaves three looks: green without a lock, grey with a lock, and grey "MAX" without
            // one.
            EXPECT_EQ(t.button->lockMark->ActiveSelf(), !possible && !max);
        }
        EXPECT_EQ(TextOf(main->textCountAvailableUpgrades), std::to_string(badge));
        EXPECT_EQ(Active(main->backgroundAvailableUpgrades), badge > 0);
    };
    check("as booted");
    // Small steps that cross the prices one by one, both ways.
    for (int i = 0; i < 40; ++i) {
        // The gifts grow from 1 over 2, 5 and 10 to 1522, 20580 in all, so low prices are
        // approached in fine steps and higher ones are still reached.
        Give(1 + i * i);
        check("after giving " + std::to_string(1 + i * i));
    }
    for (int i = 0; i < 12; ++i) {
        // Takes 3, 10, 17 and so on up to 80, 498 in all, so the buttons are also checked while
        // the balance falls.
        money->Take(Number(7 * i + 3));
        check("after taking " + std::to_string(7 * i + 3));
    }
    Give(1000000);
    check("rich");
    // Two purchases take speed from level 0 to its last level, 2; the later rounds check a full
    // track beside others that still move.
    for (int i = 0; i < 4; ++i) {
        UpgradeManager::AddSpeedLevel();  // up to its cap of 3, then refused
        UpgradeManager::AddDamageLevel();
        UpgradeManager::AddDigger();
        check("after purchase round " + std::to_string(i));
    }
    // Emptying the balance in one step must turn several buttons grey at once, the opposite of the
    // small steps above.
    money->Take(money->CurrentValue());
    check("spent out");
    UpgradeManager::ResetTracks();
    check("tracks reset");
}

// Each track is measured against the whole balance by itself. A badge of 3 means any one of the
// three can be bought, not that the money covers them together.
TEST_F(MainScreenTest, TheBadgeCountsTheUpgradeScreensAffordableTracksAndReadsZeroWhenHidden) {
    Boot();
    EXPECT_FALSE(Active(main->backgroundAvailableUpgrades));
    // The text is kept at "0" even while its background is hidden, so no old count flashes up when
    // it returns.
    EXPECT_EQ(TextOf(main->textCountAvailableUpgrades), "0");

    Give(UpgradeManager::StaminaCost());  // the cheapest of the three
    EXPECT_TRUE(Active(main->backgroundAvailableUpgrades)) << "it follows the balance live";
    EXPECT_EQ(TextOf(main->textCountAvailableUpgrades), "1");
    Give(1000);
    EXPECT_EQ(TextOf(main->textCountAvailableUpgrades), "3");
}

TEST_F(MainScreenTest, OnlyABonusOfTwoOrThreeChangesItsMark) {
    Boot();
    engine::Image* mark = main->timerMultiplyDamage.Get();
    ASSERT_NE(mark, nullptr);
    // A made-up sprite name serves as a marker: if it is still there, nothing has written to the
    // mark.
    mark->sprite = "before";
    bonuses->ButtonAddTimeBonusDamage(1.5f, 10);
    Frames(1);
    EXPECT_EQ(mark->sprite, "before") << "1.5 leaves the mark";
    // Outlasts the 10 s bonus, so the next one starts with no other damage bonus running.
    Seconds(11.0);
    bonuses->ButtonAddTimeBonusDamage(3.0f, 10);
    Frames(1);
    EXPECT_EQ(mark->sprite, main->iconX3);
    // Speed has a mark of its own, so a double speed bonus shows its icon while the triple damage
    // bonus is still running.
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 10);
    Frames(1);
    EXPECT_EQ(SpriteOf(main->timerMultiplySpeed), main->iconX2);
}

// The sums run on main-screen time: 0.5 s from booting plus 59 is 59.5, still too early, and one
// more second makes 60.5. The second gift is due at 120 and is looked for at about 121.5.
TEST_F(MainScreenTest, AGiftFallsEverySixtySecondsOfMainScreenTimeCaughtOrNot) {
    Boot();  // half a second on the main screen already
    Seconds(59.0);
    EXPECT_FALSE(Active(main->giftParent));
    Seconds(1.0);
    EXPECT_TRUE(Active(main->giftParent)) << "after 60 s of real time";

    // Uncaught: the fall ends by itself; the next one comes 60 s later.
    Seconds(30.0);
    EXPECT_FALSE(Active(main->giftParent));
    Seconds(31.0);
    EXPECT_TRUE(Active(main->giftParent));
    // Ends the second fall by hand, so that an active gift further down can only be a new one.
    main->GiftStopFall();

    // Time on the upgrade screen does not count; time under a window does.
    Press(main->buttonUpgradeWindow.Get());
    // Two full intervals pass here; if they counted, a gift would be waiting on return.
    Seconds(120.0);
    Press(BackButton());
    EXPECT_FALSE(Active(main->giftParent));
    Press(main->buttonSettings.Get());
    // The timer kept the 1.5 s or so it had counted since the second gift, so it needs less than a
    // full 60 s under the window.
    Seconds(58.0);
    EXPECT_TRUE(Active(main->giftParent)) << "a window does not stop the timer";
}

// The offers come round in the order damage, speed, clock, one every
// timeSwitchBonus real seconds, each shown for timeShowingBonus: the shipped
// values and designer values read from the data.
TEST_F(MainScreenTest, TheOfferRotationShowsDamageSpeedClockInTurnForTheirTimes) {
    struct Case {
        float showing;
        float pause;
    };
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.25f, 0.5f}}) {
        SCOPED_TRACE(c.pause);
        // Copies c, because the hook is stored in the fixture and outlives this turn of the loop.
        screenData = [c](ScreenData& data) {
            data.timeShowingBonus = c.showing;
            data.timeSwitchBonus = c.pause;
        };
        Boot();
        // One appearance of an offer, in seconds since counting began; a negative end means it is
        // still on screen.
        struct Shown {
            std::string offer;
            double from, to;
        };
        std::vector<Shown> shown;
        const std::pair<std::string, engine::GameObject*> offers[] = {
            {"damage", &main->buttonDamageBonus->gameObject()},
            {"speed", &main->buttonSpeedBonus->gameObject()},
            {"clock", &main->buttonClock->gameObject()}};
        std::map<std::string, bool> was;
        double now = 0.0;
        // Runs a little over four rounds of three offers: 4.2 * 3 * 2 s = 25.2 s for the first
        // case, 6.3 s for the second.
        for (int frame = 0; frame < static_cast<int>(4.2 * 3 * c.pause / Frame); ++frame) {
            Frames(1);
            now += Frame;
            for (const auto& [name, button] : offers) {
                const bool on = Active(button);
                // An offer not seen before reads as false in the map, so its first appearance
                // counts as a change like any later one.
                if (on && !was[name]) shown.push_back({name, now, -1.0});
                // Closes the entry that is still open for this offer; earlier showings already
                // have their end and are passed over.
                if (!on && was[name])
                    for (Shown& s : shown)
                        if (s.offer == name && s.to < 0.0) s.to = now;
                was[name] = on;
            }
        }
        ASSERT_GE(shown.size(), 10u);
        const char* order[] = {"damage", "speed", "clock"};
        // Stops before the last entry, which has no successor to measure against and may still be
        // showing.
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_EQ(shown[i].offer, order[i % 3]) << i;
            // Changes are seen only once per frame, so each end of a span can be late by up to a
            // frame. One and a half frames allow for that and still catch a drift of two.
            EXPECT_NEAR(shown[i + 1].from - shown[i].from, c.pause, 1.5 * Frame) << i;
            EXPECT_NEAR(shown[i].to - shown[i].from, c.showing, 1.5 * Frame) << i;
        }
    }
}

TEST_F(MainScreenTest, ANotEnoughRefusalShowsItsNotification) {
    Boot();
    Press(main->buttonProfit.button.Get());
    EXPECT_EQ(manager->notification->Text(), MainScreen::NotEnoughMoneyText);
    // Taking crystals directly, with no button involved, shows that the refusal itself brings up
    // the notification.
    EXPECT_FALSE(crystal->Take(1000));
    Frames(20);
    EXPECT_EQ(manager->notification->Text(), MainScreen::NotEnoughCrystalsText);
}

// Three things have to agree after each toggle: the light, the stored number and the icon. After a
// restart the light must be right before the window that owns the toggle has been opened.
TEST_F(MainScreenTest, ShadowsToggleAndTheChoiceSurvivesARestart) {
    Boot();
    EXPECT_EQ(light->shadows, engine::LightShadows::Soft) << "\"Shadow\" absent means on";
    Press(main->buttonSettings.Get());
    EXPECT_EQ(SpriteOf(settings->iconShadow), settings->shadowOn);

    Press(settings->buttonShadow.Get());
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    EXPECT_EQ(StoredInt(stratum::testing::StoredKey::Shadow), 0);
    EXPECT_EQ(SpriteOf(settings->iconShadow), settings->shadowOff);

    Restart();
    EXPECT_EQ(light->shadows, engine::LightShadows::None) << "applied before the window ever opens";
    Press(main->buttonSettings.Get());
    EXPECT_EQ(SpriteOf(settings->iconShadow), settings->shadowOff);
    Press(settings->buttonShadow.Get());
    EXPECT_EQ(light->shadows, settings->enabledShadowsType);
    EXPECT_EQ(StoredInt(stratum::testing::StoredKey::Shadow), 1);
    // The choice read from the store itself, as an earlier build wrote it.
    Boot({{std::string(stratum::testing::StoredKey::Shadow), 0}});
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
}

TEST_F(MainScreenTest, TurningVibrationOnBuzzesOnceAndTurningItOffNever) {
    Boot();
    ASSERT_TRUE(Korvel::Vibrate::VibrateManager::IsVibrate());
    Press(main->buttonSettings.Get());
    // Drops the click of the settings button, so the counts below cover the two vibration presses
    // alone.
    journal.clear();
    Press(settings->buttonVibrate.Get());
    EXPECT_FALSE(Korvel::Vibrate::VibrateManager::IsVibrate());
    // The pop is feedback for switching on; both presses click, but only the second may buzz.
    EXPECT_EQ(Count("vibrate pop"), 0);
    EXPECT_EQ(SpriteOf(settings->iconVibrate), settings->vibrateOff);
    Press(settings->buttonVibrate.Get());
    EXPECT_EQ(Count("vibrate pop"), 1);
    EXPECT_EQ(SpriteOf(settings->iconVibrate), settings->vibrateOn);
    EXPECT_EQ(Count("sound TapButton"), 2);
}

TEST_F(MainScreenTest, UnderTheShopTheShopButtonsAreInertAndOnTheCompleteScreenHidden) {
    Boot();
    ASSERT_FALSE(upBar->buttonsShop.empty());
    // Whether a button can be pressed is checked only while it is visible, so the second argument
    // has no effect when active is false.
    const auto shopButtons = [this](bool active, bool interactable) {
        for (const auto& button : upBar->buttonsShop) {
            EXPECT_EQ(Active(button), active);
            if (active) {
                EXPECT_EQ(button->interactable, interactable);
            }
        }
    };
    const auto pluses = [this](bool active) {
        for (const auto& plus : upBar->pluses) EXPECT_EQ(Active(plus), active);
    };
    shopButtons(true, true);
    pluses(true);

    Press(upBar->buttonsShop.front().Get());
    ASSERT_EQ(manager->GetCountWindowInStack(), 1);
    shopButtons(true, false);
    pluses(false);
    EXPECT_EQ(Count("sound TapButton"), 0) << "the shop button plays no click";

    // The shop buttons come back only once the window is gone, so frames pass before they are
    // checked again.
    UIManager::HideWindow();
    Frames(20);
    shopButtons(true, true);
    pluses(true);

    DigOut();
    ASSERT_EQ(manager->CurrentScreen(), &complete->gameObject());
    shopButtons(false, false);
}

TEST_F(MainScreenTest, NextLevelBuildsTheNextLevelAndShowsTheMainScreen) {
    Boot();
    DigOut();
    ASSERT_EQ(manager->CurrentScreen(), &complete->gameObject());
    EXPECT_FALSE(Active(&main->gameObject())) << "the complete screen replaces the main screen";

    Press(complete->buttonNextLevel.Get());
    EXPECT_EQ(manager->CurrentScreen(), &main->gameObject());
    EXPECT_TRUE(Active(&main->gameObject()));
    EXPECT_FALSE(Active(&complete->gameObject()));
    // Indexes count from 0, so 1 is the second story level.
    EXPECT_EQ(LevelGenerator::IndexCurrentLevel(), 1);
    ASSERT_NE(generator->CurrentLevel(), nullptr);
    EXPECT_EQ(generator->CurrentLevel()->name, "Second");
    EXPECT_EQ(journal.front(), "sound TapButton");
    // A second press slipping in before the screen has gone acts only on a
    // dug-out level: the level just built stays.
    Press(complete->buttonNextLevel.Get());
    EXPECT_EQ(LevelGenerator::IndexCurrentLevel(), 1);
    EXPECT_EQ(generator->CurrentLevel()->name, "Second");
}

}  // namespace
}  // namespace stratum::test

namespace stratum::test {
namespace {

// A dug-out level survives a restart as it is: the player returns to the complete screen, and its
// button still leads on to the next level.
TEST_F(MainScreenTest, RestartingOnADugOutLevelShowsOnlyTheCompleteScreen) {
    Boot();
    DigOut();
    Restart();
    EXPECT_EQ(manager->CurrentScreen(), &complete->gameObject());
    EXPECT_TRUE(Active(&complete->gameObject()));
    EXPECT_FALSE(Active(&main->gameObject())) << "nothing of the main screen shows through";
    for (const auto& button : upBar->buttonsShop)
        EXPECT_FALSE(Active(button)) << "shown before the top bar's first frame, the screen still hides the shop";
    Press(complete->buttonNextLevel.Get());
    EXPECT_EQ(manager->CurrentScreen(), &main->gameObject());
    EXPECT_EQ(generator->CurrentLevel()->name, "Second");
}

TEST_F(MainScreenTest, TheRouletteButtonShowsOnlyWithAWindowToOpen) {
    Boot();
    EXPECT_FALSE(Active(main->buttonRoulette)) << "no roulette window: no button that opens nothing";
    // Compares layout positions: with no roulette window, the bombs button takes the very place of
    // the hidden roulette button.
    const auto place = [](const engine::Ref<engine::Button>& button) {
        return button->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
    };
    EXPECT_EQ(place(main->buttonBombs), place(main->buttonRoulette)) << "the bombs button closes the gap";

    engine::GameObject* roulette = nullptr;
    // Adds an inactive window beside the settings window while the scene is being rebuilt and
    // hands it to the main screen, whose button appears only when that reference is set.
    built = [this, &roulette] {
        roulette = &engine::GameObject::Create("RouletteWindow", settings->gameObject().transform().Parent());
        roulette->AddComponent<engine::RectTransform>();
        roulette->SetActive(false);
        main->rouletteWindow = roulette;
    };
    Restart();
    ASSERT_TRUE(Active(main->buttonRoulette));
    EXPECT_NE(place(main->buttonBombs), place(main->buttonRoulette));
    Press(main->buttonRoulette.Get());
    ASSERT_EQ(manager->GetCountWindowInStack(), 1);
    // The newest window is the last in the list, so this proves that the button opened this window
    // and not just some window.
    EXPECT_EQ(manager->Windows().back().obj.Get(), roulette);
    EXPECT_EQ(journal.front(), "sound TapButton");
}

// A player on the endless level whose game now ships a story level it has
// not played (here: the second of two) gets the new-level button; it builds
// that level and goes away.
TEST_F(MainScreenTest, OnTheEndlessLevelTheNewLevelButtonLeadsToTheUnplayedStoryLevel) {
    // An index of -1 selects the endless level, while the other key holds the last story level
    // reached. With 0 there, level 1 is still unplayed; with 1, as in the second boot, none is
    // left.
    Boot({{std::string(stratum::testing::StoredKey::IndexCurrentLevel), -1},
          {std::string(stratum::testing::StoredKey::IndexLastStoryLevel), 0}});
    ASSERT_NE(generator->CurrentLevel(), nullptr);
    ASSERT_EQ(generator->CurrentLevel()->name, "Endless");
    ASSERT_TRUE(Active(main->buttonNewLevel));
    Press(main->buttonNewLevel.Get());
    EXPECT_EQ(generator->CurrentLevel()->name, "Second");
    EXPECT_FALSE(Active(main->buttonNewLevel));
    EXPECT_EQ(journal.front(), "sound TapButton");

    Boot({{std::string(stratum::testing::StoredKey::IndexCurrentLevel), -1},
          {std::string(stratum::testing::StoredKey::IndexLastStoryLevel), 1}});
    EXPECT_FALSE(Active(main->buttonNewLevel)) << "every story level played";
}

// The complete screen says which level was dug out and which one its button
// builds: the next story level, after the last one the endless level.
TEST_F(MainScreenTest, TheCompleteScreenNamesTheLevelDugOutAndTheOneNext) {
    // Returns "(none)" when the card, the line or its text is missing, so a changed prefab fails
    // with a readable value instead of a null access.
    const auto line = [this](const char* name) {
        engine::Transform* card = complete->transform().Find("card");
        engine::Transform* t = card ? card->Find(name) : nullptr;
        const engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text.Get() : std::string("(none)");
    };
    Boot();
    DigOut();
    EXPECT_EQ(line("levelName"), "First is dug out");
    EXPECT_EQ(line("nextLevelName"), "Next: Second");
    Press(complete->buttonNextLevel.Get());
    DigOut();
    EXPECT_EQ(line("levelName"), "Second is dug out");
    // The endless level has no successor, so from here on the card names it as its own next level.
    EXPECT_EQ(line("nextLevelName"), "Next: Endless (endless)");
    Press(complete->buttonNextLevel.Get());
    DigOut();
    EXPECT_EQ(line("levelName"), "Endless is dug out");
    EXPECT_EQ(line("nextLevelName"), "Next: Endless (endless)");
}

// Needs no scene, as it only turns strings into strings. A run of capitals such as "ABC" stays
// together, and an empty name stays empty.
TEST(ScreenPrefabsTest, LevelNamesReadWithSpacesBetweenTheirWords) {
    for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
             {"Meadow", "Meadow"}, {"CrystalCaves", "Crystal Caves"}, {"TheDeep", "The Deep"}, {"", ""},
             {"ABC", "ABC"}}) {
        EXPECT_EQ(ScreenPrefabs::DisplayName(name), shown) << name;
    }
}

}  // namespace
}  // namespace stratum::test
