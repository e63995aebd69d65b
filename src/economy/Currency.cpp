// The currency's amount, its changes and its saved keys.
#include "economy/Currency.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "economy/CurrencyAnimation.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace Korvel::Currency {

using Korvel::Save::SaveManager;
using stratum::Number;

void Currency::SetCurrentValue(const Number& value) {
    if (value > currentValue) {
        onAdding.Invoke(value - currentValue);
    } else if (value < currentValue) {
        onSpent.Invoke();
    }
    currentValue = value;
    onChanging.Invoke(currentValue);
    SaveManager::SetKey(mainPartKey, currentValue.mainPart);
    SaveManager::SetKey(powerPartKey, static_cast<int>(currentValue.powerPart));
}

bool Currency::Check(int value) const {
    return currentValue >= Number(value);
}

bool Currency::Check(const Number& value) const {
    return currentValue >= value;
}

bool Currency::Take(int value) {
    if (value < 0) return false;
    return Take(Number(value));
}

bool Currency::Take(const Number& value) {
    // The sign is the mantissa's: Number's comparison puts the power first,
    // so a wrapped price of a high power would compare above 0.
    if (value.mainPart < 0.0f) return false;
    if (!Check(value)) {
        onNotEnough.Invoke();
        return false;
    }
    SetCurrentValue(currentValue - value);
    return true;
}

void Currency::AddWithoutAnimation(const Number& value) {
    if (!(value > 0)) return;
    SetCurrentValue(currentValue + value);
}

void Currency::AddWithoutAnimation(int value) {
    AddWithoutAnimation(Number(value));
}

void Currency::Add(int value, engine::Transform* startPosition) {
    if (value <= 0) return;
    engine::Ref<Currency> self = this;
    // Added to the amount held when the icons are sent, so a Take made in
    // between stays taken.
    auto credit = [self, value] {
        if (Currency* currency = self.Get()) currency->AddWithoutAnimation(value);
    };
    CurrencyAnimation* animation = currencyAnimation.Get();
    if (!animation || !animation->Play(credit, startPosition)) credit();
}

void Currency::Init(std::string key) {
    saveKey = std::move(key);
    mainPartKey = saveKey + "MainPart";
    powerPartKey = saveKey + "PowerPart";
}

void Currency::Awake() {
    if (!SaveManager::HasKey(mainPartKey)) {
        currentValue = startValue;
        return;
    }
    // A key of another type reads as NaN, so it counts as damaged too.
    const float mainPart = SaveManager::GetKey(mainPartKey, std::numeric_limits<float>::quiet_NaN());
    const int powerPart = SaveManager::GetKey(powerPartKey, 0);
    if (!std::isfinite(mainPart)) {
        // A damaged store: an amount that no arithmetic could use again.
        engine::Log::Warning("currency", "saved {} is not a finite number; starting from {}", mainPartKey,
                             startValue.ToString());
        currentValue = startValue;
        return;
    }
    currentValue = Number(mainPart, powerPart);
}

void Currency::Start() {
    onChanging.Invoke(currentValue);
    onNotEnough.Subscribe([] { Korvel::Vibrate::VibrateManager::VibrateNope(); });
}

}  // namespace Korvel::Currency
