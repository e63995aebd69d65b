// The clock window: the clock bonus (sleeping diggers wake by themselves)
// for a rewarded ad or for crystals. The main screen's clock offer goes
// away once it has paid.
#pragma once

#include "engine/core/Ref.h"
#include "screens/RewardWindow.h"

namespace engine {
class GameObject;
}

namespace stratum {

class ClockWindow : public RewardWindow {
public:
    int secondsClock = 240;  // real seconds of clock bonus per reward
    // The main screen's clock offer button.
    engine::Ref<engine::GameObject> buttonClock;

    // Hides the offer, grants the bonus (adding to one that runs), hides the
    // window.
    void GetBonus();

protected:
    void PayReward() override { GetBonus(); }
    std::string_view AdEvent() const override { return "adsClock"; }
    std::string_view CrystalEvent() const override { return "CristalClock"; }
};

}  // namespace stratum
