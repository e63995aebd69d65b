// The bombs window: a number of bombs go off over the level, more for each
// digger bought, for a rewarded ad or for crystals.
#pragma once

#include "screens/RewardWindow.h"

namespace stratum {

class BombsWindow : public RewardWindow {
public:
    int startNumberExplodingBombs = 10;  // bombs with no digger
    int diggerNumberExplodingBombs = 7;  // further bombs per digger

    // The bombs the reward sets off now.
    int CountBombs() const;
    // Sets them off (the level stops early when it runs out of blocks), then
    // hides the window.
    void Explosion();

protected:
    void PayReward() override { Explosion(); }
    std::string_view AdEvent() const override { return "adsBomb"; }
    std::string_view CrystalEvent() const override { return "CristalBomb"; }
};

}  // namespace stratum
