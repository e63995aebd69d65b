// The sprites a game hands the UI atlas: each a name, its slice insets and
// the code that paints it. The atlas bakes exactly these, in this order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/SpritePainter.h"

namespace engine {

struct SpriteDef {
    std::string name;
    float border = 0.0f;  // slice inset as a fraction of the cell (0: not sliced)
    std::function<void(SpritePainter&)> paint;
};

struct SpriteSheet {
    std::vector<SpriteDef> sprites;
    // Whatever changes with the painting code (a hash of its sources, say):
    // with the names and insets it keys the atlas cache, since what the
    // paint functions draw cannot be compared without running them.
    uint64_t version = 0;
};

}  // namespace engine
