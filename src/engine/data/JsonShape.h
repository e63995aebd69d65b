// A lexical look at JSON text before it is parsed: how deep its arrays and
// objects nest and whether an integer literal is too long for 64 bits. The
// parser builds values recursively in places (printing, copying), so text
// nested past a bound is refused before it reaches the parser, and an id
// that would come back rounded as a double is refused instead of echoed.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class JsonShape {
public:
    // Deepest nesting any JSON the game reads may have: designer data,
    // driver requests and stored JSON all stay far below it.
    static constexpr int MaxDepth = 64;

    // Scans `text` once; stops early at the first array or object nested
    // deeper than `depthLimit`. Strings (escapes included) are skipped, so
    // brackets inside them do not count. Malformed text is scanned as far as
    // it goes; the parser reports its own errors.
    static JsonShape Of(std::string_view text, int depthLimit = MaxDepth);

    bool TooDeep() const { return tooDeep_; }
    // An integer literal (no fraction, no exponent) below -2^63 or above 2^64 - 1.
    bool HugeInteger() const { return hugeInteger_; }
    // Byte offset of the first bracket past the limit, when TooDeep().
    std::size_t DeepAt() const { return deepAt_; }

private:
    bool tooDeep_ = false;
    bool hugeInteger_ = false;
    std::size_t deepAt_ = 0;
};

}  // namespace engine
