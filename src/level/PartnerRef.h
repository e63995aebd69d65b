// A designer reference to a partner of the level generator reached through a
// small interface (money, screens, diggers...). Like engine::Ref it reads as
// empty once the partner's scene object is destroyed, so a partner that goes
// away counts as absent instead of dangling.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/Object.h"

namespace stratum {

template <typename T>
class PartnerRef {
public:
    PartnerRef() = default;
    PartnerRef(std::nullptr_t) {}
    // A partner that is a scene object (a component) is watched through its
    // liveness token; any other partner must outlive the reference.
    PartnerRef(T* partner) : ptr_(partner) {  // NOLINT(google-explicit-constructor): set like a pointer
        if (const auto* object = dynamic_cast<const engine::Object*>(partner)) alive_ = object->AliveToken();
    }

    // The partner, or nullptr when none was set or its object is gone.
    T* Get() const {
        if (alive_ && !*alive_) return nullptr;
        return ptr_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace stratum
