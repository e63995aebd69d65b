// The game's UI sprites for the engine's atlas to bake: rounded panels and
// keys, the coin and crystal, and every icon the screens name ("pickaxe",
// "trophy", "soundOff"…), each painted in code from distance fields.
#pragma once

#include "engine/ui/SpriteSheet.h"

namespace stratum {

// The sheet, its version a hash of the code that paints it, so an atlas
// cache made before that code changed is not read back.
engine::SpriteSheet GameSprites();

}  // namespace stratum
