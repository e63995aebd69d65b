/*
 * Tracks which cells still surround each treasure and reports the treasure once its last cell is
 * removed. Adding groups cells by object in one list. Removing takes a cell from the first entry
 * that lists it, calls the handler if that entry runs empty, and then drops emptied entries.
 */
#include "level/TreasureLinks.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace stratum {

void TreasureLinks::AddTreasureBlock(engine::GameObject* treasure, const glm::ivec3& block) {
    if (!treasure) return;
    for (auto it = treasures.rbegin(); it != treasures.rend(); ++it) {
        if (it->obj.Get() == treasure) {
            it->blocks.push_back(block);
            return;
        }
    }
    treasures.push_back({treasure, {block}});
}

bool TreasureLinks::HasTreasure(const engine::GameObject* treasure) const {
    if (!treasure) return false;
    return std::any_of(treasures.begin(), treasures.end(),
                       [treasure](const Treasure& entry) { return entry.obj.Get() == treasure; });
}

void TreasureLinks::RemoveTreasureBlock(const glm::ivec3& block,
                                        const std::function<void(engine::GameObject&)>& found) {
    for (auto entry = treasures.begin(); entry != treasures.end(); ++entry) {
        const auto at = std::find(entry->blocks.begin(), entry->blocks.end(), block);
        if (at == entry->blocks.end()) continue;
        entry->blocks.erase(at);
        if (entry->blocks.empty()) {
            // Copied out because the handler may change the list, which could leave `entry`
            // dangling.
            const engine::Ref<engine::GameObject> obj = entry->obj;
            if (engine::GameObject* object = obj.Get(); object && found) found(*object);
            // By emptiness rather than by iterator: the handler may have
            // called back into the links.
            std::erase_if(treasures, [](const Treasure& t) { return t.blocks.empty(); });
        }
        // Must leave the loop here: the handler and the erase may have invalidated its iterator.
        return;
    }
}

}  // namespace stratum
