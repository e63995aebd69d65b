// The links between the level's buried treasures and the blocks around them:
// each treasure object with the cells of its blocks, in the order they were
// added. A treasure is found when the last of its blocks goes. Holds no grid
// and no scene of its own; the level generator adds the links while it builds
// a level and removes a cell's link as it destroys the cell's block.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace stratum {

class TreasureLinks {
public:
    // A treasure object that still has blocks around it.
    struct Treasure {
        engine::Ref<engine::GameObject> obj;
        // The cells of its blocks, in the order they were added.
        std::vector<glm::ivec3> blocks;
    };

    // Adds `block` to the treasure's cells (the last entry of that object, or
    // a new one); a null treasure adds nothing.
    void AddTreasureBlock(engine::GameObject* treasure, const glm::ivec3& block);
    bool HasTreasure(const engine::GameObject* treasure) const;
    // Takes `block` out of the first treasure that has it. When that was the
    // treasure's last block, `found` gets the treasure object (if it still
    // lives) while its emptied entry is still listed; the entry goes after.
    void RemoveTreasureBlock(const glm::ivec3& block, const std::function<void(engine::GameObject&)>& found);
    void Clear() { treasures.clear(); }

    const std::vector<Treasure>& Treasures() const { return treasures; }

private:
    std::vector<Treasure> treasures;
};

}  // namespace stratum
