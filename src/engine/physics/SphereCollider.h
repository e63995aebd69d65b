// A sphere volume: centre in the object's local space, radius in local units
// scaled by the largest axis of the object's lossy scale.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const glm::vec3& center, float radius) : center_(center), radius_(radius) {}

    const glm::vec3& Center() const { return center_; }
    float Radius() const { return radius_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        Invalidate();
    }
    void SetRadius(float radius) {
        radius_ = radius;
        Invalidate();
    }

    // World-space centre and radius.
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

    bool OverlapsSphere(const glm::vec3& centre, float radius) const override;
    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const override;

private:
    void Refresh() const;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;

    // World shape, rebuilt when the chain moved.
    mutable glm::vec3 worldCentre_{0.0f};
    mutable float worldRadius_ = 0.0f;
};

}  // namespace engine
