/*
 * Keeps an object's components and its active state in step with the World. The state in the
 * hierarchy is a stored value, recomputed down the subtree when the object's own flag or its
 * parent changes; only a real change of it makes the World wake or disable what lies below.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/DrawEpoch.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world_(&world), scene_(scene), transform_(*this) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (c.laysOut_) {
        transform_.laysOut_ = true;
        LayoutEpoch::AdvanceStructure();
    }
    if (c.draws_) DrawEpoch::Advance();
    // Last, because it may run Awake and OnEnable before AddComponent returns, and those may
    // already ask for layout or drawing.
    world_->Register(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    // Shown or hidden, a UI subtree draws differently; a 3-D one leaves the UI alone.
    if (transform_.LaysOutBelow()) DrawEpoch::Advance();
    // Under an inactive parent the own flag flips but this state stays false, so neither call
    // below is made.
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    if (was && !activeInHierarchy_) world_->Deactivate(*this);
    if (!was && activeInHierarchy_) world_->Activate(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer >= 0 && layer < 32) layer_ = layer;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    // Reads the parent's stored value, so a parent must be refreshed before its children.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_.Children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    if (was && !activeInHierarchy_) world_->Deactivate(*this);
    if (!was && activeInHierarchy_) world_->Activate(*this);
}

std::string GameObject::Path() const {
    std::string path = Name();
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

}  // namespace engine
