// An oriented box volume: centre and size in the object's local space, so it
// follows the object's world position, rotation and (lossy) scale.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : center_(center), size_(size) {}

    // Local units; the size is the full edge length (signs are ignored).
    const glm::vec3& Center() const { return center_; }
    const glm::vec3& Size() const { return size_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        Invalidate();
    }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        Invalidate();
    }

    bool OverlapsSphere(const glm::vec3& centre, float radius) const override;
    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const override;

private:
    void Refresh() const;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};

    // World shape, rebuilt when the chain moved.
    mutable glm::vec3 worldCentre_{0.0f};
    mutable glm::mat3 toBox_{1.0f};    // world directions into the box's axes
    mutable glm::mat3 fromBox_{1.0f};  // and back
    mutable glm::vec3 halfExtents_{0.0f};
    mutable float boundingRadius_ = 0.0f;  // a sphere around the box, padded against rounding
};

}  // namespace engine
