// What the bombs, clock and gift windows share: a button that pays the
// window's reward for a rewarded ad and one that pays it for a fixed number
// of crystals. A paid reward closes this window and no other: the game runs
// on during an ad, so a level-up window may lie over it when the reward
// comes; the covered window pays and leaves the stack at once. A refused one
// leaves it open (the crystals' not-enough feedback comes from
// the currency). Wired once, on the window's first frame.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace stratum {

class RewardWindow : public engine::Component {
public:
    // The crystal price; fixed, not a designer value.
    static constexpr int costCrystal = 5;

    engine::Ref<engine::Button> buttonAds;
    engine::Ref<engine::Button> buttonCrystal;

    void Start() override;

    // Asks for a rewarded ad; the reward, then the ad event, when it pays.
    // No click sound.
    void ButtonAds();
    // Takes the crystals; then the reward (whose hide begins), the click
    // sound and the crystal event.
    void ButtonCrystal();

protected:
    // The window's reward operation; it ends by closing this window.
    virtual void PayReward() = 0;
    virtual std::string_view AdEvent() const = 0;
    virtual std::string_view CrystalEvent() const = 0;
};

}  // namespace stratum
