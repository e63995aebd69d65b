// Sphere against oriented box by the box's closest point to the sphere centre.
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// ChainChanged records the new chain as it reports true, so the whole shape must be rebuilt here
// at once; the next call would report no change.
void BoxCollider::Refresh() const {
    if (!ChainChanged()) return;
    const WorldFrame frame = ComputeWorldFrame(center_);
    worldCentre_ = frame.point;
    fromBox_ = glm::mat3_cast(frame.rotation);
    toBox_ = glm::transpose(fromBox_);
    halfExtents_ = glm::abs(size_ * frame.scale) * 0.5f;
    boundingRadius_ = glm::length(halfExtents_) * 1.0001f + 1e-6f;
}

bool BoxCollider::OverlapsSphere(const glm::vec3& centre, float radius) const {
    Refresh();
    const glm::vec3 offset = centre - worldCentre_;
    const float reach = boundingRadius_ + radius;
    // Cheap rejection on squared distances, before any rotation into box axes.
    if (glm::dot(offset, offset) > reach * reach) return false;
    const glm::vec3 p = toBox_ * offset;
    // The clamp gives the box's nearest point. With half extents of 1 and p = (3, 0, 0), d is (2,
    // 0, 0), so a radius of 2 just touches.
    const glm::vec3 d = p - glm::clamp(p, -halfExtents_, halfExtents_);
    return glm::dot(d, d) <= radius * radius;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& worldPoint) const {
    Refresh();
    const glm::vec3 p = toBox_ * (worldPoint - worldCentre_);
    const glm::vec3 closest = glm::clamp(p, -halfExtents_, halfExtents_);
    // Inside, the input is returned untouched, avoiding rounding from the round trip.
    if (p == closest) return worldPoint;
    return worldCentre_ + fromBox_ * closest;
}

}  // namespace engine
