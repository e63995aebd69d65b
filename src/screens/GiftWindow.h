// The gift window: money for a caught falling gift, a fixed sum plus some
// seconds of today's income, for a rewarded ad or for crystals. It shows
// the amount it pays: both are computed from the income at that moment.
#pragma once

#include "core/Number.h"
#include "engine/core/Ref.h"
#include "screens/RewardWindow.h"

namespace engine {
class Text;
}

namespace stratum {

class GiftWindow : public RewardWindow {
public:
    engine::Ref<engine::Text> moneyView;
    Number defaultReward = Number(100);  // fixed part of the reward
    int secondsReward = 30;              // seconds of estimated income added

    // defaultReward + the income of secondsReward seconds, now.
    Number RewardAmount() const;
    // Pays RewardAmount, then hides the window.
    void GetReward();

    // Shows the amount each time the window comes up.
    void OnEnable() override;

protected:
    void PayReward() override { GetReward(); }
    std::string_view AdEvent() const override { return "adsBox"; }
    std::string_view CrystalEvent() const override { return "CristalBox"; }
};

}  // namespace stratum
