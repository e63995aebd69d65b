// The game's icon, drawn from its own sprites: a pickaxe and a coin on a
// rounded panel the green of the first level's meadow. The same picture
// is the window's icon and, through `stratum icon`, the installed icons.
#pragma once

#include <cstdint>
#include <vector>

namespace stratum {

class GameIcon {
public:
    GameIcon() = delete;

    // RGBA8, `size` x `size`, top row first; transparent outside the panel.
    static std::vector<uint8_t> Draw(int size);
};

}  // namespace stratum
