#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// A pose that neither rotates nor scales. Rotating by the identity
// quaternion (or its inverse) adds only zeros, and scaling by one changes
// nothing, so a finite, non-zero component comes out exactly as it went in;
// a zero may change its sign and infinity turns into NaN, so those take the
// full computation.
bool Unturned(const glm::quat& rotation, const glm::vec3& scale) {
    return rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f &&
           scale == glm::vec3(1.0f);
}

// Finite and not zero; NaN fails both comparisons.
bool Ordinary(float c) {
    const float size = std::fabs(c);
    return size > 0.0f && size < std::numeric_limits<float>::infinity();
}

bool Ordinary(const glm::vec3& v) { return Ordinary(v.x) && Ordinary(v.y) && Ordinary(v.z); }

}  // namespace

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 p = Unturned(localRotation_, localScale_) && Ordinary(local)
                            ? localPosition_ + local
                            : localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const glm::vec3 offset = p - localPosition_;
    if (Unturned(localRotation_, localScale_) && Ordinary(offset)) return offset;
    return (glm::inverse(localRotation_) * offset) / localScale_;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // A plain grouping object's pose moves no rectangle, but a new parent
    // changes the frame of every rectangle below it.
    const bool movesLayout = LaysOutBelow();
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        localScale_ = worldScale / parentScale;
    }
    // Before OnParentChanged: the OnEnable it may deliver can ask for a rectangle.
    if (movesLayout) LayoutEpoch::AdvanceStructure();
    gameObject_->OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject().Name() == name) return child;
    return nullptr;
}

bool Transform::LaysOutBelow() const {
    if (laysOut_) return true;
    for (const Transform* child : children_)
        if (child->LaysOutBelow()) return true;
    return false;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
