// Weak reference to a scene object or component, or to a partner reached
// through an interface. A reference to something destroyed reads as empty and
// never dangles: this is the liveness test the game relies on ("a destroyed
// scene object counts as no object").
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A target of an interface type is watched when the object behind it is a
    // scene object (a component implementing the interface); any other target
    // is not watched and must outlive the reference.
    Ref(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor): a Ref is made wherever a pointer is
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) alive_ = static_cast<const Object*>(target)->AliveToken();
        } else if (const auto* object = dynamic_cast<const Object*>(target)) {
            alive_ = object->AliveToken();
        }
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return (!alive_ || *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// The liveness test: true for a live object, false for empty or destroyed.
template <typename T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

}  // namespace engine
