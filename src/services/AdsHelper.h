// Asks for an interstitial (not instant, so the cooldown applies); bound to
// controls.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class AdsHelper : public engine::Component {
public:
    void ShowInterstitial();
};

}  // namespace stratum
