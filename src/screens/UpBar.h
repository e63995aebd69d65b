// The top bar: the money and crystal balances, the buttons that open the
// shop with their plus marks, and how they react to the money-view state the
// screen and window manager broadcasts (shown and clickable, shown but inert
// under the shop, hidden on the level-complete screen). The balances are
// always shown. Wired on its first frame; never unsubscribes.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UIManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace stratum {

class UpBar : public engine::Component {
public:
    engine::Ref<engine::Text> moneyView;
    engine::Ref<engine::Text> crystalView;
    std::vector<engine::Ref<engine::Button>> buttonsShop;
    std::vector<engine::Ref<engine::GameObject>> pluses;
    // The shop window; may be absent (the shop buttons then open nothing).
    engine::Ref<engine::GameObject> shopScreen;

    void Start() override;

    // Opens the shop with the money view CUSTOM. No click sound.
    void ButtonShop();
    void ChangeScreen(const Korvel::UI::UIManager::ElementState* state);
};

}  // namespace stratum
