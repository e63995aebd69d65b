// The nesting and integer-size scan that runs before JSON is parsed.
#include "engine/data/JsonShape.h"

namespace engine {
namespace {

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Whether the integer literal `digits` (optionally signed) is outside
// [-2^63, 2^64 - 1], the range nlohmann keeps exactly.
bool IntegerTooBig(std::string_view literal) {
    const bool negative = !literal.empty() && literal.front() == '-';
    std::string_view digits = negative ? literal.substr(1) : literal;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    // Compared as text, because the value may not fit any integer type. At equal length, text
    // order is numeric order: 18446744073709551616 has 20 digits like the limit and exceeds it in
    // the last one.
    if (digits.size() != limit.size()) return digits.size() > limit.size();
    return digits > limit;
}

}  // namespace

JsonShape JsonShape::Of(std::string_view text, int depthLimit) {
    JsonShape shape;
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                // Steps over the escaped character, so \" does not end the string.
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c == '[' || c == '{') {
            // Depth equal to the limit is allowed. With a limit of 1, "[[" stops at offset 1, and
            // integers after that point are not examined.
            if (++depth > depthLimit) {
                shape.tooDeep_ = true;
                shape.deepAt_ = i;
                return shape;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not take the depth below 0, or later nesting could pass
            // the limit uncounted.
            if (depth > 0) --depth;
        } else if (IsNumberChar(c)) {
            const std::size_t start = i;
            bool integer = true;
            while (i < n && IsNumberChar(text[i])) {
                if (text[i] == '.' || text[i] == 'e' || text[i] == 'E') integer = false;
                ++i;
            }
            if (integer && IntegerTooBig(text.substr(start, i - start))) shape.hugeInteger_ = true;
            // The inner loop already stands on the first character after the number; the ++i below
            // would skip it.
            continue;
        }
        ++i;
    }
    return shape;
}

}  // namespace engine
