// The collider registry and the sphere probe over it. The registry is a flat
// vector so a probe over a handful of colliders touches one cache line of
// pointers and rejects other layers before any geometry.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Never freed: a World destroyed during static destruction may still
// unregister its colliders.
std::vector<Collider*>& Registry() {
    static auto* colliders = new std::vector<Collider*>();
    return *colliders;
}

bool CreatedBefore(const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); }

bool InMask(uint32_t layerMask, int layer) { return ((layerMask >> static_cast<uint32_t>(layer)) & 1u) != 0; }

bool UsableRadius(float radius) {
    if (radius >= 0.0f) return true;  // false for NaN too
    Log::Warning("physics", "sphere probe with radius {} finds nothing", radius);
    return false;
}

}  // namespace

void Physics::Register(Collider& collider) {
    // Subscribed once per process, on first use, so no static initialiser
    // order is involved.
    static const EventToken resetToken = World::OnReset().Subscribe([] { Registry().clear(); });
    (void)resetToken;
    auto& colliders = Registry();
    auto at = std::lower_bound(colliders.begin(), colliders.end(), &collider, CreatedBefore);
    if (at != colliders.end() && *at == &collider) return;
    colliders.insert(at, &collider);
}

void Physics::Unregister(Collider& collider) {
    auto& colliders = Registry();
    auto at = std::find(colliders.begin(), colliders.end(), &collider);
    if (at != colliders.end()) colliders.erase(at);
}

int Physics::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask, std::span<Collider*> results) {
    if (results.empty() || !UsableRadius(radius)) return 0;
    size_t count = 0;
    for (Collider* collider : Registry()) {
        if (!InMask(layerMask, collider->gameObject().Layer())) continue;
        if (!collider->OverlapsSphere(centre, radius)) continue;
        results[count++] = collider;
        if (count == results.size()) break;
    }
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask) {
    std::vector<Collider*> hits;
    if (!UsableRadius(radius)) return hits;
    for (Collider* collider : Registry())
        if (InMask(layerMask, collider->gameObject().Layer()) && collider->OverlapsSphere(centre, radius))
            hits.push_back(collider);
    return hits;
}

}  // namespace engine
