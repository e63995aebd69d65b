// The level-up window: the money reward of the experience level just
// reached, taken plainly (the close button, then an interstitial), for a
// rewarded ad or for crystals (the experience manager's multipliers and
// price). The manager opens the window before it raises the level; the
// window shows the reward of the level after the raise, the one all three
// buttons pay, by reading it again at the end of every frame it is shown.
#pragma once

#include "core/Number.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace stratum {

class ExpirienceManager;

class ExpirienceWindow : public engine::Component {
public:
    engine::Ref<ExpirienceManager> expirienceManager;
    engine::Ref<engine::Text> rewardView;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Button> buttonGetRewardAds;
    engine::Ref<engine::Button> buttonGetRewardCrystal;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    // The plain reward, an interstitial (not instant), then "CloseLVLup".
    void Close();

private:
    void Refresh();
    Number shown_;
    bool hasShown_ = false;
};

}  // namespace stratum
