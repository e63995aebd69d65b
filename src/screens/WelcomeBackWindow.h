// The welcome-back window: what the diggers earned while the game was away
// (AwayEarnings), shown before it is paid, with "Collect" and a rewarded ad
// that doubles it. Closing the window collects too: the earnings are the
// player's either way. Opened by the offer; wired on its first frame.
#pragma once

#include "core/Number.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}

namespace stratum {

class AwayEarnings;

class WelcomeBackWindow : public engine::Component {
public:
    engine::Ref<engine::Text> amountView;
    engine::Ref<engine::Text> doubledView;
    engine::Ref<engine::Button> buttonCollect;
    engine::Ref<engine::Button> buttonAds;
    engine::Ref<engine::Button> buttonClose;
    // Found in the scene when not set.
    engine::Ref<AwayEarnings> away;

    void Start() override;
    // Shows the offer's figure and opens the window.
    void Show(const Number& amount);
    // "TapButton", the payout, and the window closes.
    void ButtonCollect();
    // A rewarded ad; twice the payout when it pays.
    void ButtonAds();

private:
    AwayEarnings* Away();
};

}  // namespace stratum
