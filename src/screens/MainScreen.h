// The screen the player sees while the diggers work: the profit, speed and
// worker upgrades with their levels and costs, the entrance to the upgrade
// screen with its badge, the wake button, the buttons of the gallery,
// settings, roulette and bombs, the rewarded-ad bonuses and the rotating ad
// offers (steady with reduced motion, placed clear of the rest), the falling
// gift, and the hint hands for new players. It turns the currencies'
// refusals into notifications and starts the music.
//
// Its start-up (Awake) makes the subscriptions before the level generator
// builds the first level; its first frame (Start) wires the buttons. The
// offer rotation and the gift timer run on real time. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Number.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "level/IMainScreen.h"
#include "screens/UpgradeTrackView.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace stratum {

class BonusesManager;
class CharacterManager;
class LevelGenerator;
class TapInput;

class MainScreen : public engine::Component, public IMainScreen {
public:
    static constexpr std::string_view AccelerateGameHandKey = "AccelerateGameHand";
    static constexpr std::string_view WakeHandKey = "WakeHand";
    static constexpr std::string_view NotEnoughMoneyText = "not enough money";
    static constexpr std::string_view NotEnoughCrystalsText = "not enough crystals";

    // One upgrade button (also used by the upgrade screen).
    struct ButtonUpgrade {
        engine::Ref<engine::Button> button;
        // Shows possibleButton or noPossibleButton.
        engine::Ref<engine::Image> possibleView;
        engine::Ref<engine::Text> level;
        // The price, or "MAX".
        engine::Ref<engine::Text> cost;
        // Shown while the button cannot be bought and is not at its cap, so
        // the state never rests on colour alone; may be absent.
        engine::Ref<engine::GameObject> lockMark;
        // The coin beside a price, hidden at "MAX"; may be absent.
        engine::Ref<engine::GameObject> costIcon;
        // What the next level gives ("+10 % profit"), empty at the cap; may be absent.
        engine::Ref<engine::Text> gain;

        // The gain line: `next` below the cap, nothing at it.
        void ShowGain(const std::string& next, bool max) const;
        // The background, the cost text and the lock for one track.
        void Show(bool possible, bool max, const Number& cost, const std::string& possibleSprite,
                  const std::string& noPossibleSprite) const;
    };

    // ---- Designer fields ----
    ButtonUpgrade buttonProfit, buttonSpeed, buttonWorker;
    std::string possibleButton = "keyGreen";
    std::string noPossibleButton = "keyGrey";
    engine::Ref<engine::Button> buttonUpgradeWindow;
    engine::Ref<engine::GameObject> backgroundAvailableUpgrades;
    engine::Ref<engine::Text> textCountAvailableUpgrades;
    engine::Ref<engine::GameObject> upgradeScreen;
    engine::Ref<engine::Button> buttonWake;
    engine::Ref<CharacterManager> characterManager;
    engine::Ref<engine::Button> buttonGallery;
    // The gallery's object and its ShowGallery(index); either may be absent
    // (the gallery button then opens nothing).
    engine::Ref<engine::GameObject> galleryScreen;
    std::function<void(int index)> showGallery;
    engine::Ref<engine::Button> buttonSettings;
    engine::Ref<engine::GameObject> settingsWindow;
    engine::Ref<engine::Button> buttonRoulette;
    engine::Ref<engine::GameObject> rouletteWindow;
    engine::Ref<engine::Button> buttonNewLevel;
    float profitMultiplierValue = 3.0f;
    int secondsBonusProfit = 300;  // seconds
    engine::Ref<engine::Button> buttonGetBonusProfitMultiplier;
    engine::Ref<BonusesManager> bonusesManager;
    engine::Ref<engine::Button> buttonBombs;
    engine::Ref<engine::GameObject> bombsWindow;
    engine::Ref<engine::Button> buttonDamageBonus;
    int secondsDamageBonus = 120;  // seconds
    float damageBonusValue = 2.0f;
    engine::Ref<engine::Button> buttonSpeedBonus;
    int secondsSpeedBonus = 120;  // seconds
    float speedBonusValue = 2.0f;
    engine::Ref<engine::Button> buttonClock;
    engine::Ref<engine::GameObject> clockWindow;
    engine::Ref<engine::GameObject> giftParent;
    std::vector<engine::Ref<engine::Button>> buttonsGift;
    engine::Ref<engine::GameObject> giftWindow;
    engine::Ref<engine::Animator> giftAnimator;
    int secondsGiftDelay = 60;  // real seconds between gift falls
    engine::Ref<engine::Button> buttonLightning;
    int secondsBonusLightning = 0;  // seconds
    float timeShowingBonus = 1.0f;  // real seconds an offer stays
    float timeSwitchBonus = 2.0f;   // real seconds between offers
    std::string iconX2 = "x2";
    std::string iconX3 = "x3";
    engine::Ref<engine::Image> timerMultiplyDamage;
    engine::Ref<engine::Image> timerMultiplySpeed;
    engine::Ref<engine::GameObject> buyWorkerHand;
    engine::Ref<TapInput> tapInput;
    engine::Ref<engine::GameObject> accelerateGameHand;
    engine::Ref<engine::GameObject> wakeHand;
    // The level whose caps apply; found in the scene when not set.
    engine::Ref<LevelGenerator> levelGenerator;

    // Subscribes before the level generator's start-up builds the level
    // (order 100) and after the character manager's start-up.
    int ExecutionOrder() const override { return 50; }
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- Button handlers (each plays "TapButton" first) ----
    void ButtonProfit();
    void ButtonSpeed();
    void ButtonWorker();
    void ButtonUpgradeWindow();
    void ButtonWake();
    void ButtonGallery();
    void ButtonSettings();
    void ButtonRoulette();
    void ButtonNewLevel();
    void ButtonBombs();

    // Backgrounds, costs, levels and the badge, from the caps, the prices
    // and the money held; writes the widgets only when one of those moved
    // for some track since the last call.
    void UpdateButtonsUpgrade();
    void GiftStartFall();
    void GiftStopFall();

    // IMainScreen: the level generator's calls.
    void SetShowBomb(bool show) override;
    void ShowButtonNewLevel() override;

    // Real seconds since the last gift fall, on the main screen.
    float GiftTimer() const { return giftTimer; }
    bool ShowAccelerateGameHand() const { return showAccelerateGameHand; }

    // A timer's size, and where it stands from its offer's centre (canvas
    // units, by the timer's right-middle point): its right end left of the
    // offer, past its caption's plate at the largest text size, a little
    // low to clear the pit's label; the stack's step. Steady in a landscape
    // window, where the top bar and the experience bar leave no room above
    // the offers: the first one's under its caption beside the x3 coins
    // button, the others' under theirs, below the x3 coins' timer. Steady
    // in a portrait one, the last offer's under its caption, its right end
    // at the button's, clear of the tap hint over the pit.
    static constexpr glm::vec2 TimerSize{210.0f, 60.0f};
    static constexpr float TimerInset = 138.0f;
    static constexpr float TimerDrop = 10.0f;
    static constexpr float TimerStackStep = 66.0f;
    static constexpr float TimerBeside = 90.0f;
    static constexpr float TimerUnder = 160.0f;
    static constexpr float TimerBelow = 295.0f;
    static constexpr float TimerEdge = 75.0f;

private:
    LevelGenerator* Generator();
    // The rotation, or with reduced motion the steady offers: all three side
    // by side, each one taken comes back at the next cycle (three
    // timeSwitchBonus).
    void StartRotation();
    // Writes on each offer what it gives and for how long ("x2 speed 2 min").
    void WriteOfferCaptions();
    // Shows `offer` now and hides it timeShowingBonus real seconds later.
    void ShowOffer(const engine::Ref<engine::Button>& offer);
    // Stops the offers' sequences, takes the offers down and starts them
    // again in the motion the player chose, placing them for it.
    void RestartOffers();
    // The ad offers that rotate: damage, speed, clock (their timers' order).
    std::array<const engine::Ref<engine::Button>*, 3> Offers() const {
        return {&buttonDamageBonus, &buttonSpeedBonus, &buttonClock};
    }
    void OnSleepingChanged(bool anySleeping);
    // The next UpdateButtonsUpgrade writes every widget and prices afresh.
    void ForgetShownUpgrades();
    void OnWorkers(int count);

    // Profit, speed, workers, then the upgrade screen's damage, stamina and
    // critical chance (the badge).
    UpgradeTrackView shown_[6];
    float giftTimer = 0.0f;
    bool showAccelerateGameHand = false;
    engine::SequencePtr rotation;
    // Whether the running offers are the steady ones.
    bool steadyOffers = false;
    // Puts the offers in the rotation's slot, or steady where they stand
    // clear of everything: in a landscape window in a row leftwards from the
    // slot, in a portrait one the first in the slot and the others down the
    // right edge under the lightning button (a row there would run into the
    // pit's label and the side buttons).
    void PlaceOffers();
    // Puts the damage, speed and clock timers with their offers (a timer
    // shows while its bonus runs, whether or not its offer is up): while the
    // offers take turns in the slot, one above the other beside it; steady,
    // each beside its own offer in a portrait window (the last under it);
    // in a landscape one, where the next offer stands beside each, under them.
    void PlaceOfferTimers();
    bool Landscape() const;
    // Canvas units between two steady offers side by side (room for their
    // captions' plates at the largest text size) and one above the other.
    static constexpr float SteadyOfferStep = 240.0f;
    static constexpr float SteadyOfferDrop = 220.0f;
    // The rotation's slot, the offers' anchored position as built, and the
    // lightning button's height under it.
    glm::vec2 slot{0.0f, 0.0f};
    float lightningY = 0.0f;
    bool slotKnown = false;
    // Whether the steady offers are placed for a landscape window.
    bool offersLandscape = false;
};

}  // namespace stratum
