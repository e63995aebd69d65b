// Scene singletons: the class-wide accessor most managers are reached by.
// `Instance()` finds the manager's component among the active objects of the
// loaded scenes, or makes a host object for one; the scene owns it either way.
//
//   class UIManager : public stratum::Singleton<UIManager> { ... };
//   UIManager::Instance().ShowWindowLocal(...);
//
// A host made here is named "(singleton) " or "(protectedSingleton) "
// followed by the manager's full C++ name: namespaces included, "::" as the
// separator, as the compiler spells it ("(singleton) stratum::GameTimeManager",
// "(protectedSingleton) Korvel::Currency::CurrencyManager"). A host of a new
// manager starts with every field at its initial value: designer-set
// references are absent.
//
// The cached component is a weak reference: once its object is destroyed
// (say, its scene unloaded) the next Instance() searches again. Nothing here
// keeps an object across scene loads or removes a second object of the type.
// The cache is cleared when a World is torn down, so each World starts empty.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace stratum {

namespace detail {

// The namespace-qualified name of a type, "::"-separated (the demangled
// typeid name; the raw name if it cannot be demangled).
std::string FullTypeName(const std::type_info& type);

// Subscribes `reset` to World::OnReset; for the class-wide caches below.
void SubscribeReset(void (*reset)());

// Steps 1-3 of Instance(): the live cache, else the first active T in the
// scene, else a new host object named prefix + T's full name.
template <typename T>
T& FindOrCreate(engine::Ref<T>& cache, std::string_view prefix) {
    if (T* live = cache.Get()) return *live;
    cache = engine::FindObjectOfType<T>();
    if (T* found = cache.Get()) return *found;
    engine::GameObject& host = engine::GameObject::Create(std::string(prefix) + FullTypeName(typeid(T)));
    // AddComponent awakens T at once; an Instance() read from that Awake
    // finds the new component itself through the search above.
    T& created = host.AddComponent<T>();
    cache = &created;
    return created;
}

}  // namespace detail

// Base of a scene-singleton manager T (curiously recurring: T derives from
// Singleton<T>). Adds no fields and no virtual operations to T.
template <typename T>
class Singleton : public engine::Component {
public:
    // The manager; never empty (a host object is made when none is found).
    static T& Instance() {
        EnsureReset();
        return detail::FindOrCreate(instance, "(singleton) ");
    }
    // Whether the cached component is alive. Never searches and never
    // creates, so it is false until Instance() has been read, even when a T
    // is in the scene: the test for paths that run while a scene is torn down.
    static bool HasInstance() {
        EnsureReset();
        return static_cast<bool>(instance);
    }

protected:
    Singleton() = default;

private:
    static void EnsureReset() {
        static const bool subscribed = (detail::SubscribeReset([] { instance.Reset(); }), true);
        (void)subscribed;
    }

    static inline engine::Ref<T> instance;
};

// As Singleton<T>, without HasInstance, and its hosts are named
// "(protectedSingleton) ...". Its cache is separate from Singleton<T>'s.
template <typename T>
class ProtectedSingleton : public engine::Component {
public:
    static T& Instance() {
        EnsureReset();
        return detail::FindOrCreate(instance, "(protectedSingleton) ");
    }

protected:
    ProtectedSingleton() = default;

private:
    static void EnsureReset() {
        static const bool subscribed = (detail::SubscribeReset([] { instance.Reset(); }), true);
        (void)subscribed;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace stratum
