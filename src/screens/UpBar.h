// The top bar: the money and crystal balances, the buttons that open the
// shop with their plus marks, and how they react to the money-view state the
// screen and window manager broadcasts (shown and clickable, shown but inert
// under the shop, hidden on the level-complete screen). The balances are
// always shown. Wired on its first frame; never unsubscribes. Where someone
// watches, a balance rolls to its new value over RollTime real seconds
// instead of jumping.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "core/Number.h"
#include "ui/UIManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvel::Currency {
class Currency;
}

namespace stratum {

class UpBar : public engine::Component {
public:
    // Real seconds a balance takes to roll to its new value.
    static constexpr float RollTime = 0.35f;

    engine::Ref<engine::Text> moneyView;
    engine::Ref<engine::Text> crystalView;
    std::vector<engine::Ref<engine::Button>> buttonsShop;
    std::vector<engine::Ref<engine::GameObject>> pluses;
    // The shop window; may be absent (the shop buttons then open nothing).
    engine::Ref<engine::GameObject> shopScreen;

    void Start() override;
    void LateUpdate() override;

    // Opens the shop with the money view CUSTOM. No click sound.
    void ButtonShop();
    void ChangeScreen(const Korvel::UI::UIManager::ElementState* state);

    // A balance shown, rolling from `from` to `to`.
    struct Roll {
        engine::Ref<engine::Text> view;
        Number from, to;
        float age = RollTime;  // real seconds since the change
    };

private:
    void Follow(Korvel::Currency::Currency* currency, Roll& roll);
    Roll money_, crystal_;
};

}  // namespace stratum
