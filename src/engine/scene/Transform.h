// Position, rotation and scale of a GameObject relative to its parent, with the
// ordered list of children. World values are derived through the parent chain.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Counts the changes that can move a UI rectangle, so a rectangle keeps its
// computed frame while the count stands still. One count for the process, as
// the screen size it also covers is one; it never goes back, so a frame cached
// under an earlier World can never pass for current.
// A second count, Structure, moves only when the tree of rectangles changes
// shape: a rectangle or canvas added or removed, a new parent for an object
// with one at or below it, a scene's objects becoming findable. A look-up of
// a UI element by path that found nothing holds while it stands still, though
// tweens move rectangles (and Current) every frame.
class LayoutEpoch {
public:
    static uint64_t Current() { return value_; }
    static void Advance() { ++value_; }
    static uint64_t Structure() { return structure_; }
    // Also advances Current: a change of shape moves rectangles too.
    static void AdvanceStructure() {
        ++structure_;
        ++value_;
    }

private:
    static inline uint64_t value_ = 1;
    static inline uint64_t structure_ = 1;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        if (laysOut_ && p != localPosition_) LayoutEpoch::Advance();
        localPosition_ = p;
    }
    // Rotation moves no UI rectangle: layout reads positions and scales only.
    void SetLocalRotation(const glm::quat& r) { localRotation_ = r; }
    void SetLocalScale(const glm::vec3& s) {
        if (laysOut_ && s != localScale_) LayoutEpoch::Advance();
        localScale_ = s;
    }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale ignoring rotation shear (product of local scales).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    // A direct child by name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class GameObject;
    friend class World;

    bool LaysOutBelow() const;  // this object or one below it lays out

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // Carries a UI rectangle or a canvas (set for good when one is added): only
    // such objects' poses advance the LayoutEpoch, so 3-D objects moving every
    // frame leave the UI's kept frames alone.
    bool laysOut_ = false;
};

}  // namespace engine
