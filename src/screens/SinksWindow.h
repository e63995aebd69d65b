// The window where money buys bombs, a lightning storm and the speed and
// damage bonuses (MoneySinks): one row per offer with its price, refreshed
// while the window is up. Opened from the main screen in the endless level.
#pragma once

#include <array>

#include "economy/MoneySinks.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}

namespace stratum {

class SinksWindow : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> price;
    };
    // In MoneySinks::Offers order.
    std::array<Row, 4> rows;
    // Found as the scene's singleton when not set.
    engine::Ref<MoneySinks> sinks;

    // Button names, in MoneySinks::Offers order.
    static constexpr std::array<const char*, 4> ButtonNames{"buttonBombs", "buttonStorm", "buttonSpeed",
                                                            "buttonDamage"};

    void Start() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    // The prices and which rows can be paid now.
    void Refresh();
    // "TapButton", then the purchase.
    void ButtonBuy(MoneySinks::Offer offer);

private:
    MoneySinks* Sinks();
};

}  // namespace stratum
