/*
 * Runs the main screen: the upgrade buttons, the ad offers, the falling gift and the hint hands.
 * Awake subscribes to upgrade, balance and level events, which lead to UpdateButtonsUpgrade; that
 * method checks the new state against `shown_` and rewrites the views when something differs.
 * Start connects the clicks and fills the screen for the first time. The offers go through
 * RestartOffers, which sets `steadyOffers`, then places the buttons and starts their sequence.
 * Update watches the motion setting and the window's shape and times the gift.
 */
#include "screens/MainScreen.h"

#include <iterator>
#include <string>

#include <fmt/format.h>

#include "screens/ClockWindow.h"
#include "screens/UpgradeGain.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"
#include "core/AudioManager.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "diggers/CharacterManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/TapInput.h"
#include "economy/UpgradeManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPreferences.h"
#include "level/EnvironmentData.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

using Korvel::Audio::AudioManager;
using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Korvel::Save::SaveManager;
using Korvel::UI::UIManager;

void Tap() { AudioManager::PlayDefault(AudioManager::TAP_BUTTON); }

// This and the helpers below skip an unset reference, so a screen built without some of its parts
// still runs with the rest.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
void SetActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& view, std::string text) {
    if (engine::Text* t = view.Get()) t->text = std::move(text);
}
void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) b->onClick += std::move(action);
}

// Whether a level track can be bought now: the money suffices and the level
// lies below its cap - 1.
bool Possible(const Number& cost, int level, int cap) {
    // Levels count from zero, so with a cap of 10 level 8 can still be raised (8 < 9), while level
    // 9, shown to the player as 10, is full.
    const Currency* money = CurrencyManager::Money();
    return money && money->Check(cost) && level < cap - 1;
}

}  // namespace

// Draws one of three states. A price that can be paid gets the bright text and no lock; one that
// cannot gets muted text and the lock; a full track reads "MAX" without lock or coin. The sprite
// follows `possible` alone, so a full track, which is never possible for the callers here, has the
// same background as an unaffordable one.
void MainScreen::ButtonUpgrade::Show(bool possible, bool max, const Number& price, const std::string& possibleSprite,
                                     const std::string& noPossibleSprite) const {
    if (engine::Image* view = possibleView.Get()) view->sprite = possible ? possibleSprite : noPossibleSprite;
    if (engine::Text* text = cost.Get()) {
        text->text = max ? "MAX" : price.ToString();
        // Unaffordable prices read muted; "MAX" and prices that can be paid stand out.
        text->outline = possible || max;
        text->color = possible || max ? engine::Color{1, 1, 1, 1} : engine::Color{0.92f, 0.92f, 0.92f, 1.0f};
    }
    if (engine::GameObject* lock = lockMark.Get()) lock->SetActive(!possible && !max);
    if (engine::GameObject* coin = costIcon.Get()) coin->SetActive(!max);
}

// A full track has no next step, so its gain is blanked instead of keeping the last one.
void MainScreen::ButtonUpgrade::ShowGain(const std::string& next, bool max) const {
    if (engine::Text* text = gain.Get()) text->text = max ? "" : next;
}

LevelGenerator* MainScreen::Generator() {
    // Searched for on first use and again if the reference has become empty. The result can still
    // be null, so callers check it.
    if (!levelGenerator) levelGenerator = engine::FindObjectOfType<LevelGenerator>();
    return levelGenerator.Get();
}

void MainScreen::Awake() {
    // Handlers capture this Ref instead of `this` and ask it again on each call, because events,
    // ads and tweens can call back after the screen is gone.
    const engine::Ref<MainScreen> self = this;

    // 1. Level texts.
    UpgradeManager::OnChangeProfitLevel().Subscribe([self](int level) {
        // The profit and speed tracks count from zero and are shown from one; the worker text
        // further down is a plain count and gets no + 1.
        if (MainScreen* s = self.Get()) SetText(s->buttonProfit.level, std::to_string(level + 1));
    });
    UpgradeManager::OnChangeSpeedLevel().Subscribe([self](int level) {
        if (MainScreen* s = self.Get()) SetText(s->buttonSpeed.level, std::to_string(level + 1));
    });
    UpgradeManager::OnNewDigger().Subscribe([self](int count) {
        if (MainScreen* s = self.Get()) SetText(s->buttonWorker.level, std::to_string(count));
    });

    // 2. The wake button follows the sleepers.
    if (CharacterManager* diggers = characterManager.Get()) {
        diggers->OnChangeCountSpeedDiggers.Subscribe([self](bool anySleeping) {
            if (MainScreen* s = self.Get()) SetActive(s->buttonWake, anySleeping);
        });
    }

    // 3. The buttons follow the balance live.
    Currency* money = CurrencyManager::Money();
    // This can fire very often while money comes in; it stays cheap because UpdateButtonsUpgrade
    // returns before touching the views when no track has changed.
    if (money) money->OnChanging().Subscribe([self](const Number&) {
        if (MainScreen* s = self.Get()) s->UpdateButtonsUpgrade();
    });

    // 4. The x3 coins offer.
    OnClick(buttonGetBonusProfitMultiplier, [self] {
        // The reward is given inside the callback, not on the click, so the screen and the bonuses
        // are looked up at that later moment.
        AdsManager::ShowRewarded([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (BonusesManager* bonuses = s->bonusesManager.Get())
                bonuses->ButtonAddTimeBonusProfitMultiplier(s->profitMultiplierValue, s->secondsBonusProfit);
            // Saved right after the bonus is added, so the reward of a watched ad does not wait
            // for some later save.
            Korvel::Save::SaveManager::SaveNow();
            Lumra::AnalyticsEventer::AddLog("adsX3coins");
        });
    });

    // 5. Every change of a level, a worker count or the level played.
    const auto update = [self](int) {
        if (MainScreen* s = self.Get()) s->UpdateButtonsUpgrade();
    };
    UpgradeManager::OnChangeProfitLevel().Subscribe(update);
    UpgradeManager::OnChangeSpeedLevel().Subscribe(update);
    UpgradeManager::OnNewDigger().Subscribe(update);
    UpgradeManager::OnChangeDamageLevel().Subscribe(update);
    UpgradeManager::OnChangeStaminaLevel().Subscribe(update);
    UpgradeManager::OnChangeCriticalChanceLevel().Subscribe(update);
    if (LevelGenerator* generator = Generator()) {
        generator->OnUpdateLevel.Subscribe([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            // Must come before the refresh. In the other order the new level's caps and prices
            // would be compared with what was recorded for the previous level.
            s->ForgetShownUpgrades();
            s->UpdateButtonsUpgrade();
            // A level change stops every timed sequence, the rotation with
            // it; the offers it left up are taken down and it starts again.
            if (!s->rotation || !s->rotation->IsActive()) s->RestartOffers();
        });
    }

    // 6. The rotation of the ad offers.
    RestartOffers();

    // 7. The x2 / x3 marks of the damage and speed timers.
    if (BonusesManager* bonuses = bonusesManager.Get()) {
        // Builds a handler from a bonus and a pointer to the image member, so the damage and speed
        // timers share one body. The bonus is held by plain pointer and belongs to the manager
        // whose event calls the handler.
        const auto mark = [self](const Bonus* bonus, engine::Ref<engine::Image> MainScreen::*image) {
            return [self, bonus, image] {
                MainScreen* s = self.Get();
                engine::Image* view = s ? (s->*image).Get() : nullptr;
                if (!view) return;
                // Exact comparison works because 2 and 3 have exact float values. With any other
                // multiplier the mark keeps the sprite it had.
                if (bonus->Value() == 2.0f) {
                    view->sprite = s->iconX2;
                } else if (bonus->Value() == 3.0f) {
                    view->sprite = s->iconX3;
                }
            };
        };
        bonuses->bonusDamage.OnStart().Subscribe(mark(&bonuses->bonusDamage, &MainScreen::timerMultiplyDamage));
        bonuses->bonusSpeed.OnStart().Subscribe(mark(&bonuses->bonusSpeed, &MainScreen::timerMultiplySpeed));
    }

    // 8. Refusals anywhere in the game become notifications.
    if (money) money->OnNotEnough().Subscribe([] { UIManager::ShowNotification(std::string(NotEnoughMoneyText)); });
    if (Currency* crystal = CurrencyManager::Crystal())
        crystal->OnNotEnough().Subscribe([] { UIManager::ShowNotification(std::string(NotEnoughCrystalsText)); });
}

void MainScreen::Start() {
    const engine::Ref<MainScreen> self = this;
    // Turns a member function into a click handler that first checks that the screen still exists.
    const auto handler = [self](void (MainScreen::*method)()) {
        return [self, method] {
            if (MainScreen* s = self.Get()) (s->*method)();
        };
    };

    // Written from the same fields the rewards use, so a caption states the multiplier and time
    // that the ad really gives.
    WriteOfferCaptions();

    // 1. The handlers.
    OnClick(buttonProfit.button, handler(&MainScreen::ButtonProfit));
    OnClick(buttonSpeed.button, handler(&MainScreen::ButtonSpeed));
    OnClick(buttonWorker.button, handler(&MainScreen::ButtonWorker));
    OnClick(buttonUpgradeWindow, handler(&MainScreen::ButtonUpgradeWindow));
    OnClick(buttonWake, handler(&MainScreen::ButtonWake));
    OnClick(buttonGallery, handler(&MainScreen::ButtonGallery));
    OnClick(buttonSettings, handler(&MainScreen::ButtonSettings));
    OnClick(buttonRoulette, handler(&MainScreen::ButtonRoulette));
    OnClick(buttonNewLevel, handler(&MainScreen::ButtonNewLevel));
    OnClick(buttonBombs, handler(&MainScreen::ButtonBombs));
    // A press that opens nothing reads as broken: without a roulette window
    // the button stays away, and the bombs button below takes its place so
    // the column shows no gap.
    if (!rouletteWindow && buttonRoulette) {
        SetActive(buttonRoulette, false);
        auto* roulette = buttonRoulette->gameObject().GetComponent<engine::RectTransform>();
        auto* bombs = buttonBombs ? buttonBombs->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (roulette && bombs) bombs->SetAnchoredPosition(roulette->AnchoredPosition());
    }

    // 2-3. The damage and speed offers.
    OnClick(buttonDamageBonus, [self] {
        AdsManager::ShowRewarded([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (BonusesManager* bonuses = s->bonusesManager.Get())
                bonuses->ButtonAddTimeBonusDamage(s->damageBonusValue, s->secondsDamageBonus);
            // Taken down once used; the running offer sequence brings it back on its next turn.
            SetActive(s->buttonDamageBonus, false);
            Korvel::Save::SaveManager::SaveNow();
            Lumra::AnalyticsEventer::AddLog("adsX2Damage");
        });
    });
    OnClick(buttonSpeedBonus, [self] {
        AdsManager::ShowRewarded([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (BonusesManager* bonuses = s->bonusesManager.Get())
                bonuses->ButtonAddTimeBonusSpeed(s->speedBonusValue, s->secondsSpeedBonus);
            SetActive(s->buttonSpeedBonus, false);
            Korvel::Save::SaveManager::SaveNow();
            Lumra::AnalyticsEventer::AddLog("adsX2Speed");
        });
    });

    // 4. The clock offer opens its window.
    OnClick(buttonClock, [self] {
        MainScreen* s = self.Get();
        if (engine::GameObject* window = s ? s->clockWindow.Get() : nullptr) UIManager::ShowWindow(*window);
    });

    // 5. The clock bonus wakes the diggers and shows the level's clock.
    if (BonusesManager* bonuses = bonusesManager.Get()) {
        bonuses->bonusClock.OnStart().Subscribe([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            CharacterManager* diggers = s->characterManager.Get();
            if (diggers) diggers->AutomaticallyWake = true;
            // The generator and its environment are looked up when the bonus starts, not when
            // subscribing, since the clock belongs to the environment of the level being played
            // then.
            LevelGenerator* generator = s->Generator();
            EnvironmentData* environment = generator ? generator->CurrentEnvironmentData() : nullptr;
            engine::Animator* clock = environment ? environment->clock.Get() : nullptr;
            if (clock) clock->gameObject().SetActive(true);
            if (diggers) diggers->Wake();
            if (clock) clock->SetTrigger("play");
        });
        bonuses->bonusClock.OnFinish().Subscribe([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (CharacterManager* diggers = s->characterManager.Get()) diggers->AutomaticallyWake = false;
            LevelGenerator* generator = s->Generator();
            EnvironmentData* environment = generator ? generator->CurrentEnvironmentData() : nullptr;
            if (engine::Animator* clock = environment ? environment->clock.Get() : nullptr)
                clock->gameObject().SetActive(false);
        });
    }

    // 6. A caught gift opens its window.
    for (const engine::Ref<engine::Button>& gift : buttonsGift) {
        OnClick(gift, [self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (engine::GameObject* window = s->giftWindow.Get()) UIManager::ShowWindow(*window);
            // Runs even when there is no gift window, so a pressed gift goes away in either case.
            s->GiftStopFall();
        });
    }

    // 7. The lightning offer.
    OnClick(buttonLightning, [self] {
        AdsManager::ShowRewarded([self] {
            MainScreen* s = self.Get();
            if (!s) return;
            if (BonusesManager* bonuses = s->bonusesManager.Get())
                bonuses->ButtonAddTimeBonusLightning(s->secondsBonusLightning);
            Korvel::Save::SaveManager::SaveNow();
            Lumra::AnalyticsEventer::AddLog("adsStorm");
        });
    });

    // 8-9.
    ForgetShownUpgrades();
    UpdateButtonsUpgrade();
    AudioManager::Play("music", Korvel::Audio::EnAudioType::MUSIC, true, {});

    // 10. The hint hands.
    const int workers = UpgradeManager::CountWorkers();
    const bool accelerateConsumed = SaveManager::GetKey(AccelerateGameHandKey, false);
    SetActive(buyWorkerHand, workers == 0);
    SetActive(accelerateGameHand, workers == 1 && !accelerateConsumed);
    // True here means the hand has been used up, not that it is showing: the tap handler below
    // returns early when the flag is set.
    showAccelerateGameHand = accelerateConsumed;
    UpgradeManager::OnNewDigger().Subscribe([self](int count) {
        if (MainScreen* s = self.Get()) s->OnWorkers(count);
    });
    if (TapInput* panel = tapInput.Get()) {
        panel->OnTap().Subscribe([self] {
            MainScreen* s = self.Get();
            if (!s || s->showAccelerateGameHand || SaveManager::GetKey(AccelerateGameHandKey, false))
                return;
            SetActive(s->accelerateGameHand, false);
            s->showAccelerateGameHand = true;
            // The key outlives the session, so after the first counted tap the hand stays away in
            // later runs too; the flag spares later taps the key lookup.
            SaveManager::SetKey(AccelerateGameHandKey, true);
        });
    }
    // After the wake button's own handler, subscribed at start-up.
    if (CharacterManager* diggers = characterManager.Get()) {
        diggers->OnChangeCountSpeedDiggers.Subscribe([self](bool anySleeping) {
            if (MainScreen* s = self.Get()) s->OnSleepingChanged(anySleeping);
        });
    }
}

// Buying any worker ends the buying hint. The speed-up hand shows with exactly one worker, so the
// second purchase hides it even if the player has not tapped yet.
void MainScreen::OnWorkers(int count) {
    SetActive(buyWorkerHand, false);
    SetActive(accelerateGameHand,
              count == 1 && !SaveManager::GetKey(AccelerateGameHandKey, false));
}

// The key is read before it is written, so one call can show the hand. From the next call on the
// key is set, and the hand is hidden whatever the diggers do.
void MainScreen::OnSleepingChanged(bool anySleeping) {
    SetActive(wakeHand, anySleeping && !SaveManager::GetKey(WakeHandKey, false));
    SaveManager::SetKey(WakeHandKey, true);
}

// Restarting the offers also places them, so the check of the window's shape is needed only when
// no restart happened. It matters for steady offers alone: offers that take turns share one slot
// in both layouts.
void MainScreen::Update() {
    // A change of the motion setting shows at once.
    if (steadyOffers != engine::UiPreferences::ReducedMotion()) RestartOffers();
    // A window turned between portrait and landscape.
    else if (steadyOffers && offersLandscape != Landscape()) PlaceOffers();
    // Real time spent on the main screen: the object is inactive while
    // another screen replaces it, and windows do not stop it.
    if (giftTimer < static_cast<float>(secondsGiftDelay)) {
        // The frame that reaches the delay only adds time; the next one resets the timer and drops
        // the gift. With a delay of 60, 59.99 + 0.02 gives 60.01 and the fall starts one frame
        // later. The wait is therefore counted from the start of one fall to the start of the
        // next.
        giftTimer += engine::Time::unscaledDeltaTime();
    } else {
        giftTimer = 0.0f;
        GiftStartFall();
    }
}

void MainScreen::ForgetShownUpgrades() {
    for (UpgradeTrackView& track : shown_) track.Forget();
}

void MainScreen::RestartOffers() {
    if (rotation) rotation->Kill();
    // Also stops the hide sequences from ShowOffer, which have this object as their target. One
    // left running could take down an offer that the new sequence has just shown.
    engine::Tweens::Kill(gameObject());
    // Read before placing and starting, since PlaceOffers and StartRotation both branch on it.
    steadyOffers = engine::UiPreferences::ReducedMotion();
    for (const auto* offer : Offers()) SetActive(*offer, false);
    PlaceOffers();
    StartRotation();
}

bool MainScreen::Landscape() const {
    const auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (!own) return false;
    const glm::vec2 size = own->CanvasRect().size;
    // A square canvas counts as portrait, as does a screen without a rectangle.
    return size.x > size.y;
}

void MainScreen::PlaceOffers() {
    const auto offers = Offers();
    const auto rectOf = [](const engine::Ref<engine::Button>& button) {
        engine::Button* b = button.Get();
        return b ? b->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    // The original positions are read once, before any button is moved. Reading them again later
    // would take an already shifted button as the starting point, and the offers would drift with
    // each call.
    if (!slotKnown) {
        if (auto* first = rectOf(buttonDamageBonus)) slot = first->AnchoredPosition();
        auto* lightning = rectOf(buttonLightning);
        lightningY = lightning ? lightning->AnchoredPosition().y : slot.y;
        slotKnown = true;
    }
    offersLandscape = Landscape();
    for (size_t i = 0; i < std::size(offers); ++i) {
        auto* rect = rectOf(*offers[i]);
        if (!rect) continue;
        const float step = static_cast<float>(i);
        glm::vec2 at = slot;
        // Steady offers are all visible, so they need places of their own: the first keeps the
        // slot, and the others go left in landscape, or down from the lightning button in
        // portrait. The third is 2 steps away. Offers that take turns all stay in the slot.
        if (steadyOffers && i > 0)
            at = offersLandscape ? glm::vec2(slot.x - SteadyOfferStep * step, slot.y)
                                 : glm::vec2(slot.x, lightningY - SteadyOfferDrop * step);
        if (rect->AnchoredPosition() != at) rect->SetAnchoredPosition(at);
    }
    // Comes last because the timers are placed relative to the buttons' new positions.
    PlaceOfferTimers();
}

void MainScreen::PlaceOfferTimers() {
    BonusesManager* bonuses = bonusesManager.Get();
    if (!bonuses) return;
    // Entry i is placed by offer i, so this list must keep the order of Offers().
    const Bonus* timed[] = {&bonuses->bonusDamage, &bonuses->bonusSpeed, &bonuses->bonusClock};
    const auto offers = Offers();
    for (size_t i = 0; i < std::size(timed); ++i) {
        engine::GameObject* pill = timed[i]->background.Get();
        auto* rect = pill ? pill->GetComponent<engine::RectTransform>() : nullptr;
        engine::Button* offer = offers[i]->Get();
        if (!rect || !offer) continue;
        const glm::vec2 button = offer->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
        // The starting point, kept as it is by the first two steady offers in portrait. When
        // offers take turns their buttons share one position, so the timers are stacked instead,
        // the third two steps below the first. The other branches replace the point for landscape
        // and for the last portrait offer.
        glm::vec2 at{button.x - TimerInset, button.y - TimerDrop};
        if (!steadyOffers)
            at.y -= TimerStackStep * static_cast<float>(i);
        else if (offersLandscape && i == 0)
            at = {button.x - TimerBeside, button.y - TimerUnder};
        else if (offersLandscape)
            at = {button.x + TimerSize.x * 0.5f, button.y - TimerBelow};
        else if (i == 2)
            at = {button.x + TimerEdge, button.y - TimerUnder};
        if (rect->AnchoredPosition() != at) rect->SetAnchoredPosition(at);
    }
}

namespace {

std::string Lasting(int seconds) {
    // Minutes are used for whole minutes only, so nothing is rounded away: 120 gives "2 min", 90
    // gives "90 s" and 45 gives "45 s".
    if (seconds < 60 || seconds % 60 != 0) return fmt::format("{} s", seconds);
    return fmt::format("{} min", seconds / 60);
}

void Caption(const engine::Ref<engine::Button>& button, const std::string& text) {
    // Buttons without a child named "caption" are left as they are.
    engine::Transform* caption = button ? button->transform().Find("caption") : nullptr;
    if (auto* label = caption ? caption->gameObject().GetComponent<engine::Text>() : nullptr) label->text = text;
}

}  // namespace

void MainScreen::WriteOfferCaptions() {
    // The g format drops trailing zeros: a value of 2 for 120 seconds reads "x2 power 2 min", and
    // 1.5 would read "x1.5".
    Caption(buttonDamageBonus, fmt::format("x{:g} power {}", damageBonusValue, Lasting(secondsDamageBonus)));
    Caption(buttonSpeedBonus, fmt::format("x{:g} speed {}", speedBonusValue, Lasting(secondsSpeedBonus)));
    Caption(buttonGetBonusProfitMultiplier,
            fmt::format("x{:g} coins {}", profitMultiplierValue, Lasting(secondsBonusProfit)));
    if (secondsBonusLightning > 0) Caption(buttonLightning, "Storm " + Lasting(secondsBonusLightning));
    // The wake-up time is a field of the clock window, so without that window the caption stays
    // unchanged.
    if (const auto* clock = clockWindow ? clockWindow->GetComponent<ClockWindow>() : nullptr)
        Caption(buttonClock, "Wake-up " + Lasting(clock->secondsClock));
}

void MainScreen::StartRotation() {
    const engine::Ref<MainScreen> self = this;
    // With reduced motion the offers appear together and stay. The callback comes before the
    // interval, so they show at once, and each loop switches on again those that were hidden after
    // use. The interval equals a full round of the other mode, three switches.
    if (steadyOffers) {
        rotation = engine::Tweens::Sequence();
        rotation->AppendCallback([self] {
            if (MainScreen* s = self.Get())
                for (const auto* offer : s->Offers())
                    SetActive(*offer, true);
        });
        rotation->AppendInterval(3.0f * timeSwitchBonus);
        rotation->SetLoops(-1).SetRealTime(true).SetTarget(&gameObject());
        return;
    }
    const auto offer = [self](engine::Ref<engine::Button> MainScreen::*button) {
        return [self, button] {
            if (MainScreen* s = self.Get()) s->ShowOffer(s->*button);
        };
    };
    // Here the wait comes first. With a switch time of 30 the damage offer shows at 30 s, speed at
    // 60, the clock at 90, and damage again at 120. The loop is endless and in real time; its
    // target lets RestartOffers stop it.
    rotation = engine::Tweens::Sequence();
    rotation->AppendInterval(timeSwitchBonus)
        .AppendCallback(offer(&MainScreen::buttonDamageBonus))
        .AppendInterval(timeSwitchBonus)
        .AppendCallback(offer(&MainScreen::buttonSpeedBonus))
        .AppendInterval(timeSwitchBonus)
        .AppendCallback(offer(&MainScreen::buttonClock));
    rotation->SetLoops(-1).SetRealTime(true).SetTarget(&gameObject());
}

void MainScreen::ShowOffer(const engine::Ref<engine::Button>& offer) {
    SetActive(offer, true);
    // Its own sequence: the visible time runs independently of the rotation.
    auto hide = engine::Tweens::Sequence();
    // The lambda copies the Ref, since the parameter is a reference that may not outlive this
    // call. The showing time has to stay below the switch time, or two offers would overlap in the
    // shared slot.
    hide->AppendInterval(timeShowingBonus).AppendCallback([offer] { SetActive(offer, false); });
    hide->SetRealTime(true).SetTarget(&gameObject());
}

void MainScreen::UpdateButtonsUpgrade() {
    const LevelGenerator* generator = Generator();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    // The caps come from the level, so without one nothing can be decided and the views keep what
    // they show.
    if (!level) return;
    const int profit = UpgradeManager::CurrentProfitLevel();
    const int speed = UpgradeManager::CurrentSpeedLevel();
    const int workers = UpgradeManager::CountWorkers();
    const int damage = UpgradeManager::CurrentDamageLevel();
    const int stamina = UpgradeManager::CurrentStaminaLevel();
    const int critical = UpgradeManager::CurrentCriticalChanceLevel();
    const Currency* money = CurrencyManager::Money();

    // The index in `shown_` stands for the track: profit, speed, workers, damage, stamina,
    // critical chance. Price and Changed must use the same index for the same track.
    const Number& profitPrice = shown_[0].Price(profit, &UpgradeManager::ProfitPrice);
    const Number& speedPrice = shown_[1].Price(speed, &UpgradeManager::SpeedPrice);
    const Number& workerPrice = shown_[2].Price(workers, &UpgradeManager::DiggerPrice);
    const bool profitPossible = Possible(profitPrice, profit, level->maxProfitLevel);
    const bool speedPossible = Possible(speedPrice, speed, level->maxSpeedLevel);
    // Workers are a real count, so they are compared with the cap itself: with a cap of 5, the
    // fifth can be bought at 4 and none at 5.
    const bool workerPossible = money && money->Check(workerPrice) && workers < level->maxCountWorkers;
    // The badge counts the upgrade screen's affordable tracks.
    const bool damagePossible =
        Possible(shown_[3].Price(damage, &UpgradeManager::DamagePrice), damage, level->maxDamageLevel);
    const bool staminaPossible =
        Possible(shown_[4].Price(stamina, &UpgradeManager::StaminaPrice), stamina, level->maxStaminaLevel);
    const bool criticalPossible = Possible(shown_[5].Price(critical, &UpgradeManager::CriticalChancePrice), critical,
                                           level->maxCriticalChanceLevel);
    // Every track is recorded, so no short cut between them.
    bool changed = shown_[0].Changed(profit, level->maxProfitLevel, profitPossible);
    changed = shown_[1].Changed(speed, level->maxSpeedLevel, speedPossible) || changed;
    changed = shown_[2].Changed(workers, level->maxCountWorkers, workerPossible) || changed;
    changed = shown_[3].Changed(damage, level->maxDamageLevel, damagePossible) || changed;
    changed = shown_[4].Changed(stamina, level->maxStaminaLevel, staminaPossible) || changed;
    changed = shown_[5].Changed(critical, level->maxCriticalChanceLevel, criticalPossible) || changed;
    // Income that does not change what can be bought ends here, without writing any text or
    // sprite.
    if (!changed) return;

    buttonProfit.Show(profitPossible, level->maxProfitLevel == profit + 1, profitPrice, possibleButton,
                      noPossibleButton);
    buttonSpeed.Show(speedPossible, level->maxSpeedLevel == speed + 1, speedPrice, possibleButton, noPossibleButton);
    buttonWorker.Show(workerPossible, level->maxCountWorkers == workers, workerPrice, possibleButton,
                      noPossibleButton);

    // The gain is blank at the cap and also when a track stands above the cap of this level.
    buttonProfit.ShowGain(UpgradeGain::Profit(profit), level->maxProfitLevel <= profit + 1);
    buttonSpeed.ShowGain(UpgradeGain::Speed(speed), level->maxSpeedLevel <= speed + 1);
    buttonWorker.ShowGain(UpgradeGain::Workers(workers), level->maxCountWorkers <= workers);

    SetText(buttonProfit.level, std::to_string(profit + 1));
    SetText(buttonSpeed.level, std::to_string(speed + 1));
    SetText(buttonWorker.level, std::to_string(workers));

    // Counts tracks, not levels, so the badge shows 1 to 3 and is hidden at 0.
    const int available = int{damagePossible} + int{staminaPossible} + int{criticalPossible};
    SetActive(backgroundAvailableUpgrades, available > 0);
    SetText(textCountAvailableUpgrades, std::to_string(available));
}

void MainScreen::ButtonProfit() {
    Tap();
    // Nothing is redrawn here or in the next two handlers: the manager's events, subscribed in
    // Awake, bring the new level and price to the buttons.
    UpgradeManager::AddProfitLevel();
}

void MainScreen::ButtonSpeed() {
    Tap();
    UpgradeManager::AddSpeedLevel();
}

void MainScreen::ButtonWorker() {
    Tap();
    UpgradeManager::AddDigger();
}

void MainScreen::ButtonUpgradeWindow() {
    Tap();
    if (engine::GameObject* screen = upgradeScreen.Get()) UIManager::ShowScreen(*screen);
}

void MainScreen::ButtonWake() {
    Tap();
    // The wake button is not hidden here; it follows the diggers' own event about who is still
    // asleep.
    if (CharacterManager* diggers = characterManager.Get()) diggers->Wake();
}

void MainScreen::ButtonGallery() {
    Tap();
    // Called before the screen is shown, so the gallery is already set up when it appears.
    if (showGallery) showGallery(0);
    if (engine::GameObject* gallery = galleryScreen.Get()) UIManager::ShowScreen(*gallery);
}

void MainScreen::ButtonSettings() {
    Tap();
    if (engine::GameObject* window = settingsWindow.Get()) UIManager::ShowWindow(*window);
}

void MainScreen::ButtonRoulette() {
    Tap();
    if (engine::GameObject* window = rouletteWindow.Get()) UIManager::ShowWindow(*window);
}

void MainScreen::ButtonNewLevel() {
    Tap();
    if (LevelGenerator* generator = Generator()) generator->NextStoryLevel();
    // The button stays hidden after the press until ShowButtonNewLevel is called again.
    SetActive(buttonNewLevel, false);
}

void MainScreen::ButtonBombs() {
    Tap();
    if (engine::GameObject* window = bombsWindow.Get()) UIManager::ShowWindow(*window);
}

void MainScreen::GiftStartFall() {
    // The holder is switched on before the trigger is set, because GiftStopFall leaves it inactive
    // after each fall.
    SetActive(giftParent, true);
    if (engine::Animator* animator = giftAnimator.Get()) animator->SetTrigger("show");
}

// Serves both ends of a fall, the catch and the miss; calling it again when the gift is already
// gone changes nothing.
void MainScreen::GiftStopFall() { SetActive(giftParent, false); }

void MainScreen::SetShowBomb(bool show) { SetActive(buttonBombs, show); }

void MainScreen::ShowButtonNewLevel() { SetActive(buttonNewLevel, true); }

}  // namespace stratum
