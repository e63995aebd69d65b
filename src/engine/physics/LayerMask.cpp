// Layer names to mask bits through the current World.
#include "engine/physics/LayerMask.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    const World& world = World::Current();
    for (std::string_view name : names) {
        const int layer = world.NameToLayer(name);
        if (layer < 0) {
            Log::Warning("physics", "no layer is named '{}'", name);
            continue;
        }
        mask |= FromLayer(layer);
    }
    return mask;
}

}  // namespace engine
