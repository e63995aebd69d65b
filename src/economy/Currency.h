// One currency (money or crystals): a big amount that is saved on every
// change and reports each change through its callback lists.
#pragma once

#include <string>
#include <string_view>

#include "core/Number.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "level/IMoneyAccount.h"

namespace engine {
class Transform;
}

namespace Korvel::Currency {

class CurrencyAnimation;

// The amount lives under saveKey + "MainPart" (float) and saveKey +
// "PowerPart" (int). The manager gives the key before this component starts
// up, which is when the saved amount is read. Main thread only.
// Money is the level generator's account for the pay of destroyed blocks.
class Currency : public engine::Component, public stratum::IMoneyAccount {
public:
    // Designer: the amount when nothing is saved, used as entered.
    stratum::Number startValue;
    // Designer: the effect Add plays; may be absent.
    engine::Ref<CurrencyAnimation> currencyAnimation;

    // Loads after the currency manager has set the keys and after the saved
    // keys take their prefix, but before the managers that may pay or charge
    // at their own start-up.
    int ExecutionOrder() const override { return -400; }

    // The amount held.
    const stratum::Number& CurrentValue() const { return currentValue; }
    // The only way the amount changes: OnAdding with the increase (or OnSpent
    // for a decrease; nothing for an equal value), then the value is stored,
    // OnChanging runs with it, and both parts are saved.
    void SetCurrentValue(const stratum::Number& value);
    // Same as CurrentValue().
    const stratum::Number& Value() const { return currentValue; }

    // After every change, with the new value.
    engine::Event<stratum::Number>& OnChanging() { return onChanging; }
    // On an increase, with the increase.
    engine::Event<stratum::Number>& OnAdding() { return onAdding; }
    // On a decrease.
    engine::Event<>& OnSpent() { return onSpent; }
    // When a Take is refused for lack of the amount.
    engine::Event<>& OnNotEnough() { return onNotEnough; }

    // CurrentValue >= value.
    bool Check(int value) const;
    bool Check(const stratum::Number& value) const;
    // A negative value is refused silently; an amount not held is refused
    // through OnNotEnough; otherwise it is taken (0 runs only OnChanging and
    // the save).
    bool Take(int value);
    // The same for a big amount (prices past 32 bits).
    bool Take(const stratum::Number& value);
    // Credits a positive amount at once; a value <= 0 is ignored.
    void AddWithoutAnimation(const stratum::Number& value) override;
    void AddWithoutAnimation(int value);
    // Plays the flying icons from `startPosition` (null: the animation's own
    // start) and credits a positive value when they have all been sent,
    // adding to the amount held at that moment. Without a playable animation
    // the value is credited at once. A value <= 0 does nothing.
    void Add(int value, engine::Transform* startPosition = nullptr);
    // Sets the key stem under which the amount is stored.
    void Init(std::string saveKey);
    const std::string& SaveKey() const { return saveKey; }

    // Reads the saved amount (no callback, no save).
    void Awake() override;
    // Announces the amount to every display, then adds the refusal haptic.
    void Start() override;

private:
    stratum::Number currentValue;
    engine::Event<stratum::Number> onChanging;
    engine::Event<stratum::Number> onAdding;
    engine::Event<> onSpent;
    engine::Event<> onNotEnough;
    std::string saveKey;
    // saveKey + "MainPart" / "PowerPart", kept so a change builds no key.
    std::string mainPartKey = "MainPart";
    std::string powerPartKey = "PowerPart";
};

}  // namespace Korvel::Currency
