// Typed, checked reads of designer data values.
#include "engine/data/DataNode.h"

#include "engine/data/DataDocumentState.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Shared by both checks in AsColor, so a non-string and a malformed string report the same rule.
constexpr const char* ColorRule = "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"";

// The -1 for a non-hex character doubles as a validity test: AsColor checks that each digit is at
// least 0 before doing arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A JSON whole number as int64 (huge unsigned values saturate, so the range
// check still refuses them); false for anything else.
bool ReadWhole(const Json& json, std::int64_t& out) {
    // Tested first because is_number_integer() is also true for unsigned values; read as int64,
    // 2^63 would wrap to a negative number. Clamped, it becomes 2^63 - 1, still above every 32-bit
    // bound.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        out = static_cast<std::int64_t>(std::min(value, limit));
        return true;
    }
    if (json.is_number_integer()) {
        out = json.get<std::int64_t>();
        return true;
    }
    return false;
}

// A JSON array of exactly N whole numbers that fit an int.
template <std::size_t N>
bool ReadWholeArray(const Json& json, int (&out)[N]) {
    if (!json.is_array() || json.size() != N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        std::int64_t value = 0;
        // A failure partway leaves earlier elements of `out` written, so callers discard it on
        // false.
        if (!ReadWhole(json[i], value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out[i] = static_cast<int>(value);
    }
    return true;
}

// A JSON number that fits a finite float; false for anything else.
bool ReadFinite(const Json& json, float& out) {
    if (!json.is_number()) {
        return false;
    }
    // Narrowing comes before the finite check because a double such as 1e39 is finite but becomes
    // infinity as a float.
    const auto value = static_cast<float>(json.get<double>());
    if (!std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool DataNode::Failed() const { return state->FailedNear(path); }

void DataNode::Fail(std::string rule) const { state->Fail(path, std::move(rule)); }

// Asks only about this field and those that hold it, not about ones inside it, so an object with
// one bad field still lets its other fields be read. Typed reads call this first and dereference
// `json` only on true.
bool DataNode::Readable() const {
    if (state->FailedAtOrAbove(path)) {
        return false;
    }
    if (json == nullptr) {
        Fail("is required");
        return false;
    }
    return true;
}

// Records nothing, even for a non-object. A key whose value is JSON null counts as present.
bool DataNode::Has(std::string_view key) const {
    return json != nullptr && json->is_object() && json->contains(std::string(key));
}

// From the top-level node, "layers" gives the path "layers"; from "layers[2]", "height" gives
// "layers[2].height". An absent parent records nothing here: the child is absent too, and fails
// only if it is read as required. A non-object parent is recorded at its own path, which silences
// later reads of the child.
DataNode DataNode::Field(std::string_view key) const {
    std::string childPath = path.empty() ? std::string(key) : path + "." + std::string(key);
    if (json == nullptr || !json->is_object()) {
        if (json != nullptr) {
            Fail("must be an object");
        }
        return DataNode(state, nullptr, std::move(childPath));
    }
    const auto it = json->find(std::string(key));
    return DataNode(state, it == json->end() ? nullptr : &*it, std::move(childPath));
}

bool DataNode::ExpectObject() const {
    if (!Readable()) {
        return false;
    }
    if (!json->is_object()) {
        Fail("must be an object");
        return false;
    }
    return true;
}

bool DataNode::ExpectObject(std::initializer_list<std::string_view> knownFields) const {
    if (!ExpectObject()) {
        return false;
    }
    bool known = true;
    for (const auto& item : json->items()) {
        const std::string& key = item.key();
        if (std::find(knownFields.begin(), knownFields.end(), key) == knownFields.end()) {
            // Recorded at the key's path, not the object's: a problem on the object itself would
            // make Readable() refuse its known fields too. The loop goes on so that other unknown
            // keys are also found.
            Field(key).Fail("is not a known field");
            known = false;
        }
    }
    return known;
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    if (json != nullptr && json->is_object()) {
        for (const auto& item : json->items()) {
            keys.push_back(item.key());
        }
    }
    return keys;
}

// The elements point into the document's JSON. A failed read and a valid empty array both return
// an empty vector, so a caller's loop does nothing in either case; Failed() tells them apart.
std::vector<DataNode> DataNode::AsArray(std::size_t minSize) const {
    std::vector<DataNode> elements;
    if (!Readable()) {
        return elements;
    }
    if (!json->is_array()) {
        Fail("must be an array");
        return elements;
    }
    if (json->size() < minSize) {
        Fail(minSize == 1 ? std::string("must not be empty")
                          : fmt::format("must have at least {} entries", minSize));
        return elements;
    }
    elements.reserve(json->size());
    for (std::size_t i = 0; i < json->size(); ++i) {
        elements.push_back(DataNode(state, &(*json)[i], fmt::format("{}[{}]", path, i)));
    }
    return elements;
}

int DataNode::AsInt(IntRange range) const {
    if (!Readable()) {
        return 0;
    }
    std::int64_t value = 0;
    if (!ReadWhole(*json, value)) {
        Fail("must be a whole number");
        return 0;
    }
    // The caller's bounds are int64, so they are cut to the 32-bit range to keep the final cast
    // lossless. With Between(0, 5000000000), max becomes 2147483647 and a value of 3000000000 is
    // refused.
    const std::int64_t min = std::max<std::int64_t>(range.min, std::numeric_limits<std::int32_t>::min());
    const std::int64_t max = std::min<std::int64_t>(range.max, std::numeric_limits<std::int32_t>::max());
    if (value < min) {
        Fail(fmt::format("must be at least {}", min));
        return 0;
    }
    if (value > max) {
        Fail(fmt::format("must be at most {}", max));
        return 0;
    }
    return static_cast<int>(value);
}

float DataNode::AsFloat(FloatRange range) const {
    if (!Readable()) {
        return 0.0f;
    }
    if (!json->is_number()) {
        Fail("must be a number");
        return 0.0f;
    }
    float value = 0.0f;
    if (!ReadFinite(*json, value)) {
        Fail("must fit a single-precision float (at most about 3.4e38 in size)");
        return 0.0f;
    }
    // The bounds are compared with the narrowed float: 1e-50 becomes 0 and so fails Above(0).
    if (range.minExclusive ? !(value > range.min) : !(value >= range.min)) {
        Fail(range.minExclusive ? fmt::format("must be greater than {}", range.min)
                                : fmt::format("must be at least {}", range.min));
        return 0.0f;
    }
    if (value > range.max) {
        Fail(fmt::format("must be at most {}", range.max));
        return 0.0f;
    }
    return value;
}

bool DataNode::AsBool() const {
    if (!Readable()) {
        return false;
    }
    if (!json->is_boolean()) {
        Fail("must be true or false");
        return false;
    }
    return json->get<bool>();
}

std::string DataNode::AsString() const {
    if (!Readable()) {
        return {};
    }
    if (!json->is_string()) {
        Fail("must be a string");
        return {};
    }
    return json->get<std::string>();
}

Color DataNode::AsColor() const {
    if (!Readable()) {
        return {};
    }
    if (!json->is_string()) {
        Fail(ColorRule);
        return {};
    }
    const auto& text = json->get_ref<const std::string&>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; })) {
        Fail(ColorRule);
        return {};
    }
    // Turns two hex digits into 0..1. In "#FF8000", channel(1) is 255 / 255 = 1, channel(3) is (8
    // * 16 + 0) / 255, about 0.502, and channel(5) is 0; with no fourth pair, alpha is 1.
    const auto channel = [&](std::size_t at) {
        return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.0f;
    };
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

glm::ivec2 DataNode::AsPoint() const {
    if (!Readable()) {
        return {};
    }
    int values[2] = {};
    if (!ReadWholeArray(*json, values)) {
        Fail("must be a point [x, z] of two whole numbers");
        return {};
    }
    return {values[0], values[1]};
}

glm::ivec3 DataNode::AsCell() const {
    if (!Readable()) {
        return {};
    }
    int values[3] = {};
    if (!ReadWholeArray(*json, values)) {
        Fail("must be a cell [x, y, z] of three whole numbers");
        return {};
    }
    return {values[0], values[1], values[2]};
}

glm::vec2 DataNode::AsVec2() const {
    if (!Readable()) {
        return {};
    }
    glm::vec2 value{};
    // The size test must come before the indexing, since nlohmann's const operator[] does not
    // check bounds. When only y is bad, x is already set, so the failure path returns a fresh
    // value.
    if (!json->is_array() || json->size() != 2 || !ReadFinite((*json)[0], value.x) ||
        !ReadFinite((*json)[1], value.y)) {
        Fail("must be [x, z]: two finite numbers");
        return {};
    }
    return value;
}

glm::vec3 DataNode::AsVec3() const {
    if (!Readable()) {
        return {};
    }
    glm::vec3 value{};
    if (!json->is_array() || json->size() != 3 || !ReadFinite((*json)[0], value.x) ||
        !ReadFinite((*json)[1], value.y) || !ReadFinite((*json)[2], value.z)) {
        Fail("must be [x, y, z]: three finite numbers");
        return {};
    }
    return value;
}

// Only absence selects the fallback: a JSON null is present and fails AsInt. If this node is not
// an object, Field() records that and returns an absent node, so the fallback comes back although
// a problem is recorded. The fallback itself is not checked against `range`.
int DataNode::GetIntOr(std::string_view key, int fallback, IntRange range) const {
    const DataNode field = Field(key);
    return field.IsPresent() ? field.AsInt(range) : fallback;
}

float DataNode::GetFloatOr(std::string_view key, float fallback, FloatRange range) const {
    const DataNode field = Field(key);
    return field.IsPresent() ? field.AsFloat(range) : fallback;
}

bool DataNode::GetBoolOr(std::string_view key, bool fallback) const {
    const DataNode field = Field(key);
    return field.IsPresent() ? field.AsBool() : fallback;
}

glm::vec3 DataNode::GetVec3Or(std::string_view key, glm::vec3 fallback) const {
    const DataNode field = Field(key);
    return field.IsPresent() ? field.AsVec3() : fallback;
}

}  // namespace engine
