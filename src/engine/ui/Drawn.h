// A value a UI canvas draws (a colour, a text, a fill, an opacity): a
// widget's field that advances the DrawEpoch whenever it is given a different
// value, so the UI renderer's kept triangles cannot miss a change. It reads as
// the value; it changes only by assignment, as no writable reference to the
// inside is handed out (`image.color.a = 0.5f` does not compile, on purpose).
#pragma once

#include <utility>

#include "engine/scene/DrawEpoch.h"

namespace engine {

template <typename T>
class Drawn {
public:
    Drawn() = default;
    Drawn(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): initialised as its value
    Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& other) { return *this = other.value_; }
    Drawn& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            DrawEpoch::Advance();
        }
        return *this;
    }
    Drawn& operator=(T&& value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            DrawEpoch::Advance();
        }
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor): reads as its value
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

    friend bool operator==(const Drawn& a, const Drawn& b) { return a.value_ == b.value_; }
    friend bool operator==(const Drawn& a, const T& b) { return a.value_ == b; }

private:
    T value_{};
};

}  // namespace engine
