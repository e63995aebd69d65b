// A set of the 32 object layers as bits, built from the World's layer names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t value) : value_(value) {}

    // The mask of the named layers of the current World. A name that is not a
    // layer is logged and adds nothing.
    template <typename... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    // The single-bit mask of `layer`; empty outside 0..31.
    static constexpr LayerMask FromLayer(int layer) {
        return LayerMask(layer >= 0 && layer < 32 ? 1u << static_cast<uint32_t>(layer) : 0u);
    }

    constexpr uint32_t Value() const { return value_; }
    constexpr operator uint32_t() const { return value_; }
    constexpr bool Contains(int layer) const { return (FromLayer(layer).value_ & value_) != 0; }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value_ | other.value_); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value_ & other.value_); }
    constexpr LayerMask operator~() const { return LayerMask(~value_); }
    constexpr LayerMask& operator|=(LayerMask other) {
        value_ |= other.value_;
        return *this;
    }
    constexpr LayerMask& operator&=(LayerMask other) {
        value_ &= other.value_;
        return *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    uint32_t value_ = 0;
};

}  // namespace engine
