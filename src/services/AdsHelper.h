// Asks for an interstitial (not instant, so the cooldown applies); bound to
// controls.
// Not placed in the shipped screens: kept so a designer can bind it to a control.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class AdsHelper : public engine::Component {
public:
    void ShowInterstitial();
};

}  // namespace stratum
