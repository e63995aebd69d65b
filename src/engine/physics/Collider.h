// Base of the collision volumes the physics probe answers from. A collider
// takes part in queries exactly while it is enabled on an active object; its
// layer is its object's layer, read at query time, so SetLayer needs no
// re-registration.
#pragma once

#include <array>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    int Layer() const;

    // Whether the volume, in world space, meets the sphere of `radius` world
    // units around `centre`. Touching counts (distance <= radius).
    virtual bool OverlapsSphere(const glm::vec3& centre, float radius) const = 0;
    // The point of the volume nearest `worldPoint`; the point itself when it
    // lies inside.
    virtual glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const = 0;

    // Registration with the probe; final so no subclass can forget it.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // The object's world frame in one walk up the parent chain: `local` in
    // world space, the world rotation and the lossy scale (product of the
    // local scales, as Transform::LossyScale).
    struct WorldFrame {
        glm::vec3 point;
        glm::quat rotation;
        glm::vec3 scale;
    };
    WorldFrame ComputeWorldFrame(const glm::vec3& local) const;

    // Subclasses keep their world-space shape cached: probes far outnumber
    // moves. True when it must be rebuilt, because the local values along the
    // parent chain differ (bit for bit) from those the cache was built from,
    // the chain's length changed, or Invalidate was called; it then records the
    // chain as it is now. Chains deeper than the cache always report true.
    // Exact: the cache is only used when every input is bit-identical.
    bool ChainChanged() const {
        if (chainLength_ < 0) return Record();
        const Transform* t = &gameObject().transform();
        for (int depth = 0; depth < chainLength_; ++depth, t = t->Parent()) {
            if (!t || !Same(chain_[static_cast<size_t>(depth)], *t)) return Record();
        }
        return t ? Record() : false;
    }
    // For changes to the collider's own shape values.
    void Invalidate() { chainLength_ = -1; }

private:
    struct Link {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    static constexpr int kCachedDepth = 8;

    static bool Same(const Link& link, const Transform& t) {
        return std::memcmp(&link.position, &t.LocalPosition(), sizeof(glm::vec3)) == 0 &&
               std::memcmp(&link.rotation, &t.LocalRotation(), sizeof(glm::quat)) == 0 &&
               std::memcmp(&link.scale, &t.LocalScale(), sizeof(glm::vec3)) == 0;
    }
    // Records the chain as it is now; true (the cache must be rebuilt).
    bool Record() const;

    mutable std::array<Link, kCachedDepth> chain_{};
    mutable int chainLength_ = -1;  // links recorded; -1: nothing cached
};

}  // namespace engine
