// The scene's two currencies: gives them their save keys and wires the
// sounds and haptics that answer spending, refusals and flying icons.
#pragma once

#include "core/Singleton.h"
#include "economy/Currency.h"
#include "engine/core/Ref.h"

namespace Korvel::Currency {

class CurrencyManager : public stratum::ProtectedSingleton<CurrencyManager> {
public:
    static constexpr std::string_view MoneyKey = "Money";
    static constexpr std::string_view CrystalKey = "Crystal";

    // Designer: the two currencies; either may be absent.
    engine::Ref<Currency> money;
    engine::Ref<Currency> crystal;

    // Instance().money / Instance().crystal; null when absent.
    static Currency* Money();
    static Currency* Crystal();

    // The currencies read their saved amounts in their own Awake under the
    // key given here, so this must awaken before them (they run at -400),
    // and after the saved keys have taken their prefix (-1000).
    int ExecutionOrder() const override { return -500; }

    // Sets the keys, then wires the feedback table, then VibratePeek on each
    // refusal list (the currencies append VibrateNope on their first frame).
    void Awake() override;
};

}  // namespace Korvel::Currency
