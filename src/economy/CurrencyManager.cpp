// Save keys and feedback of the two currencies.
#include "economy/CurrencyManager.h"

#include "core/AudioManager.h"
#include "core/VibrateManager.h"
#include "economy/CurrencyAnimation.h"
#include "engine/ui/Button.h"

namespace Korvel::Currency {

namespace {

using Korvel::Audio::AudioManager;
using Korvel::Vibrate::VibrateManager;

// Gives the two currencies their save keys and ties their events to sounds and vibration. Awake
// does all of it in one pass: Init hands over the key, WireFeedback subscribes one table of sound
// keys per currency, and the vibration joins the refusal events last. From then on the feedback
// runs only when a currency or its animation raises an event.
struct FeedbackSounds {
    std::string_view spent;
    std::string_view notEnough;
    std::string_view spawn;
    std::string_view add;
};

constexpr FeedbackSounds kMoneySounds{AudioManager::SPENT_MONEY, AudioManager::NOT_ENOUGH_MONEY,
                                      AudioManager::SPAWN_MONEY, AudioManager::ADD_MONEY};
constexpr FeedbackSounds kCrystalSounds{AudioManager::SPENT_CRYSTAL, AudioManager::NOT_ENOUGH_CRYSTAL,
                                        AudioManager::SPAWN_CRYSTAL, AudioManager::ADD_CRYSTAL};

// The lambdas capture a string_view, which copies a pointer and a length but not the characters.
// That holds because the tables are constexpr, so their text lives as long as the program.
void WireFeedback(Currency& currency, const FeedbackSounds& sounds) {
    currency.OnSpent().Subscribe([key = sounds.spent] { AudioManager::PlayDefault(key); });
    currency.OnNotEnough().Subscribe([key = sounds.notEnough] {
        AudioManager::PlayDefault(key);
        // The button that asked for the payment shakes.
        if (engine::Button* button = engine::Button::Clicking()) button->Refuse();
    });
    // The animation is looked up once, here; one assigned to the currency later would play neither
    // the spawn nor the arrival sound.
    if (CurrencyAnimation* animation = currency.currencyAnimation.Get()) {
        animation->OnSpawnViewCurrency.Subscribe([key = sounds.spawn] { AudioManager::PlayDefault(key); });
        animation->OnFinishFlyViewCurrency.Subscribe([key = sounds.add] { AudioManager::PlayDefault(key); });
    }
}

}  // namespace

Currency* CurrencyManager::Money() {
    return Instance().money.Get();
}

Currency* CurrencyManager::Crystal() {
    return Instance().crystal.Get();
}

void CurrencyManager::Awake() {
    Currency* moneyCurrency = money.Get();
    Currency* crystalCurrency = crystal.Get();
    // Each currency is tested on its own, so a scene with only one of them still gets its key and
    // feedback.
    if (moneyCurrency) moneyCurrency->Init(std::string(MoneyKey));
    if (crystalCurrency) crystalCurrency->Init(std::string(CrystalKey));
    if (moneyCurrency) WireFeedback(*moneyCurrency, kMoneySounds);
    if (crystalCurrency) WireFeedback(*crystalCurrency, kCrystalSounds);
    // After the not-enough sounds, so the sound is asked for first.
    for (Currency* currency : {moneyCurrency, crystalCurrency})
        if (currency) currency->OnNotEnough().Subscribe([] { VibrateManager::VibratePeek(); });
}

}  // namespace Korvel::Currency
