// Sphere against sphere: centre distance against the sum of the radii.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// The readers below each call this before touching the cached fields.
void SphereCollider::Refresh() const {
    if (!ChainChanged()) return;
    const WorldFrame frame = ComputeWorldFrame(center_);
    worldCentre_ = frame.point;
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the absolute values keep a mirrored object's
    // radius from going negative.
    worldRadius_ =
        std::abs(radius_) * std::max({std::abs(frame.scale.x), std::abs(frame.scale.y), std::abs(frame.scale.z)});
}

glm::vec3 SphereCollider::WorldCenter() const {
    Refresh();
    return worldCentre_;
}

float SphereCollider::WorldRadius() const {
    Refresh();
    return worldRadius_;
}

bool SphereCollider::OverlapsSphere(const glm::vec3& centre, float radius) const {
    Refresh();
    const float reach = worldRadius_ + radius;
    const glm::vec3 d = centre - worldCentre_;
    // Squaring both sides saves a root: radii 1 and 2 with centres 3 apart give 9 <= 9, a hit.
    return glm::dot(d, d) <= reach * reach;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& worldPoint) const {
    Refresh();
    const glm::vec3 d = worldPoint - worldCentre_;
    const float distance = glm::length(d);
    if (distance <= worldRadius_) return worldPoint;
    // A point at the centre has already returned above, so the division never meets a zero
    // distance.
    return worldCentre_ + d * (worldRadius_ / distance);
}

}  // namespace engine
