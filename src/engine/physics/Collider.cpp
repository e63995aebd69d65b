// Collider registration and the shared world-frame walk.
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Collider::~Collider() {
    // Normally gone already through OnDisable; this keeps a collider freed by
    // any other path from dangling in the registry.
    Physics::Unregister(*this);
}

int Collider::Layer() const { return gameObject().Layer(); }

void Collider::OnEnable() { Physics::Register(*this); }
void Collider::OnDisable() { Physics::Unregister(*this); }
void Collider::OnDestroy() { Physics::Unregister(*this); }

bool Collider::Record() const {
    int depth = 0;
    for (const Transform* t = &gameObject().transform(); t; t = t->Parent(), ++depth) {
        if (depth == kCachedDepth) {
            chainLength_ = -1;
            return true;
        }
        chain_[static_cast<size_t>(depth)] = Link{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
    chainLength_ = depth;
    return true;
}

Collider::WorldFrame Collider::ComputeWorldFrame(const glm::vec3& local) const {
    WorldFrame frame{local, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
    for (const Transform* t = &gameObject().transform(); t; t = t->Parent()) {
        frame.point = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * frame.point);
        frame.rotation = t->LocalRotation() * frame.rotation;
        frame.scale = t->LocalScale() * frame.scale;
    }
    return frame;
}

}  // namespace engine
