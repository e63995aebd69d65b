// The physics probe: which colliders meet a sphere. Colliders register while
// they are enabled on an active object; the registry is class-wide and is
// emptied whenever a World is destroyed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Writes the colliders on a layer of `layerMask` that overlap the sphere of
    // `radius` world units around `centre` (touching counts) into `results`,
    // in collider creation order, and returns how many it wrote: at most
    // results.size(), so a one-element buffer always gets the first-created hit.
    // A negative or NaN radius finds nothing.
    static int OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask, std::span<Collider*> results);
    // Every hit, in the same order.
    static std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask = AllLayers);

private:
    friend class Collider;

    // Keeps the registry in creation order whatever the order of enabling.
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
};

}  // namespace engine
