// Marks a treasure object placed in a level with the part it holds: which
// category, which part of it, and how far in front of the crushing camera it
// comes to rest when found.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class TreasureData : public engine::Component {
public:
    int indexCategory = 0;       // into TreasureManager::categories
    int indexPart = 0;           // into that category's parts
    float finalDistance = 1.0f;  // world units in front of the crushing camera
};

}  // namespace stratum
