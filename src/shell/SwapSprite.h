// Shows two sprites in turn on its object's image, forever, in real time.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace stratum {

class SwapSprite : public engine::Component {
public:
    std::string frame0, frame1;  // sprite names
    float repeatTime = 0.5f;     // seconds each is shown

    void Start() override;

private:
    engine::Routine Cycle();
};

}  // namespace stratum
