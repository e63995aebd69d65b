// A scene object: a name, an active flag, a layer, a Transform and its
// components. Objects are owned by the World; hold them through Ref.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;
class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object in the World's current scene (see World::Create).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Deactivating delivers OnDisable and stops the routines of every
    // component below; the first activation awakens them.
    void SetActive(bool active);

    // Collision / camera layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first live component of type T (or derived), or nullptr.
    template <typename T>
    T* GetComponent() const {
        if constexpr (KindTagged<std::remove_const_t<T>>) {
            for (const auto& c : components_)
                if (c->IsAlive() && (c->KindBits() & std::remove_const_t<T>::KindBit)) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (c->IsAlive())
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.Children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Path of names from the root, separated by '/'.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    World* world_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    int layer_ = 0;
};

}  // namespace engine
