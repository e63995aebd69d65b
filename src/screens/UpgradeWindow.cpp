/*
 * Drives three upgrade buttons from one table, so a refresh is a single loop: read the level, cap
 * and price, decide whether a purchase is possible, and redraw if something moved. Start() fills
 * the buttons and subscribes; after that money, upgrade and generator events all lead to
 * UpdateButtonsUpgrade(), while shown_ remembers per track what was drawn. The click methods
 * redraw nothing themselves and rely on those events.
 */
#include "screens/UpgradeWindow.h"

#include "screens/UpgradeGain.h"

#include <iterator>

#include "core/AudioManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

using Korvel::Audio::AudioManager;
using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;

// One row per button. The member pointers are bound to a window and a LevelData only at use, so
// the table can be constexpr and the cap is read from whichever level is current.
struct Track {
    MainScreen::ButtonUpgrade UpgradeWindow::*button;
    int (*level)();
    Number (*cost)();
    int LevelData::*cap;
    std::string (*gain)(int level);
};
// The row index is also the index into shown_, so a new row needs a larger shown_ array too, or
// UpdateButtonsUpgrade() would run past its end.
constexpr Track kTracks[] = {
    {&UpgradeWindow::buttonDamage, &UpgradeManager::CurrentDamageLevel, &UpgradeManager::DamagePrice,
     &LevelData::maxDamageLevel, &UpgradeGain::Damage},
    {&UpgradeWindow::buttonStamina, &UpgradeManager::CurrentStaminaLevel, &UpgradeManager::StaminaPrice,
     &LevelData::maxStaminaLevel, &UpgradeGain::Stamina},
    {&UpgradeWindow::buttonCriticalChance, &UpgradeManager::CurrentCriticalChanceLevel,
     &UpgradeManager::CriticalChancePrice, &LevelData::maxCriticalChanceLevel, &UpgradeGain::CriticalChance},
};

}  // namespace

std::string UpgradeWindow::LevelText(int level) { return "level " + std::to_string(level + 1); }

// Searches the scene again whenever the reference is empty, and can still return nullptr, so
// callers check the result.
LevelGenerator* UpgradeWindow::Generator() {
    if (!levelGenerator) levelGenerator = engine::FindObjectOfType<LevelGenerator>();
    return levelGenerator.Get();
}

void UpgradeWindow::Start() {
    // The handlers below capture this Ref and not `this`: nothing here unsubscribes them, so they
    // may be called after the window is destroyed and must then do nothing.
    const engine::Ref<UpgradeWindow> self = this;
    const auto handler = [self](void (UpgradeWindow::*method)()) {
        return [self, method] {
            if (UpgradeWindow* w = self.Get()) (w->*method)();
        };
    };
    // 1. Handlers.
    if (engine::Button* b = buttonDamage.button.Get()) b->onClick += handler(&UpgradeWindow::ButtonDamage);
    if (engine::Button* b = buttonStamina.button.Get()) b->onClick += handler(&UpgradeWindow::ButtonStamina);
    if (engine::Button* b = buttonCriticalChance.button.Get())
        b->onClick += handler(&UpgradeWindow::ButtonCriticalChance);

    // 2. Level texts follow their tracks.
    const auto levelText = [self](MainScreen::ButtonUpgrade UpgradeWindow::*button) {
        return [self, button](int level) {
            UpgradeWindow* w = self.Get();
            if (engine::Text* text = w ? (w->*button).level.Get() : nullptr) text->text = LevelText(level);
        };
    };
    // These subscribers write only the level text, which needs no LevelData. The same events get a
    // full refresh as a second subscriber further down.
    UpgradeManager::OnChangeDamageLevel().Subscribe(levelText(&UpgradeWindow::buttonDamage));
    UpgradeManager::OnChangeStaminaLevel().Subscribe(levelText(&UpgradeWindow::buttonStamina));
    UpgradeManager::OnChangeCriticalChanceLevel().Subscribe(levelText(&UpgradeWindow::buttonCriticalChance));

    // 3. Level texts now.
    for (const Track& track : kTracks)
        if (engine::Text* text = (this->*track.button).level.Get()) text->text = LevelText(track.level());

    // 4-5.
    UpdateCosts();
    // Drops anything recorded by an earlier call to the public UpdateButtonsUpgrade(), so the
    // refresh that follows draws all three buttons.
    for (UpgradeTrackView& shown : shown_) shown.Forget();
    UpdateButtonsUpgrade();

    // 6.
    const auto update = [self] {
        if (UpgradeWindow* w = self.Get()) w->UpdateButtonsUpgrade();
    };
    if (Currency* money = CurrencyManager::Money()) money->OnChanging().Subscribe([update](const Number&) { update(); });
    const auto onLevel = [update](int) { update(); };
    // Profit, speed and digger levels have no button in this window. A refresh they cause stops at
    // Changed() for every track whose level, cap and affordability stayed the same.
    UpgradeManager::OnChangeProfitLevel().Subscribe(onLevel);
    UpgradeManager::OnChangeSpeedLevel().Subscribe(onLevel);
    UpgradeManager::OnNewDigger().Subscribe(onLevel);
    UpgradeManager::OnChangeDamageLevel().Subscribe(onLevel);
    UpgradeManager::OnChangeStaminaLevel().Subscribe(onLevel);
    UpgradeManager::OnChangeCriticalChanceLevel().Subscribe(onLevel);
    if (LevelGenerator* generator = Generator())
        generator->OnUpdateLevel.Subscribe([self] {
            UpgradeWindow* w = self.Get();
            if (!w) return;
            // Forgetting also drops the cached prices, so they are asked for again even where the
            // track's level is the same as before.
            for (UpgradeTrackView& shown : w->shown_) shown.Forget();
            w->UpdateButtonsUpgrade();
        });
}

void UpgradeWindow::UpdateCosts() {
    const LevelGenerator* generator = Generator();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    if (!level) return;
    for (const Track& track : kTracks) {
        engine::Text* text = (this->*track.button).cost.Get();
        if (!text) continue;
        // Levels count from 0 and the cap is a number of levels: with a cap of 10, level 9 is the
        // last and reads "MAX", while level 8 still shows a price.
        text->text = level->*track.cap == track.level() + 1 ? "MAX" : track.cost().ToString();
    }
}

void UpgradeWindow::UpdateButtonsUpgrade() {
    const LevelGenerator* generator = Generator();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    if (!level) return;
    const Currency* money = CurrencyManager::Money();
    for (size_t i = 0; i < std::size(kTracks); ++i) {
        const Track& track = kTracks[i];
        UpgradeTrackView& shown = shown_[i];
        const int current = track.level();
        const int cap = level->*track.cap;
        // A reference into the track's own cache, valid for this pass because Price() is not
        // called on it again before the widgets are written. The level and cost functions must
        // belong to the same track, since the cost function takes no level.
        const Number& cost = shown.Price(current, track.cost);
        // Without a money currency nothing is possible. The cap test stops one short: with a cap
        // of 10, level 8 can still be raised and level 9 cannot.
        const bool possible = money && money->Check(cost) && current < cap - 1;
        if (!shown.Changed(current, cap, possible)) continue;
        (this->*track.button).Show(possible, cap == current + 1, cost, possibleButton, noPossibleButton);
        (this->*track.button).ShowGain(track.gain(current), cap <= current + 1);
    }
}

// The sound plays before the upgrade is requested, whatever comes of the request. Neither price
// nor cap is checked here; that is left to UpgradeManager.
void UpgradeWindow::ButtonDamage() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    UpgradeManager::AddDamageLevel();
}

void UpgradeWindow::ButtonStamina() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    UpgradeManager::AddStaminaLevel();
}

void UpgradeWindow::ButtonCriticalChance() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    UpgradeManager::AddCriticalChanceLevel();
}

}  // namespace stratum
