// A view of one value inside a DataDocument, with its field path (such as
// "layers[2].minHealthBlock") for error messages. Typed reads check the type
// and range; a read that breaks its rule records the problem and returns a
// neutral value (0, false, empty), and so does every later read of that field
// or of one inside it. Other fields read on, so a loader reads straight
// through, gathers every problem and checks the document once at the end.
#pragma once

#include "engine/math/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct DataDocumentState;

// Inclusive bounds of a whole-number field; the default allows any 32-bit int.
struct IntRange {
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();

    static IntRange AtLeast(std::int64_t min) { return IntRange{min}; }
    static IntRange Between(std::int64_t min, std::int64_t max) { return IntRange{min, max}; }
};

// Bounds of a number field; the minimum may be exclusive ("greater than 0").
struct FloatRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;

    static FloatRange AtLeast(double min) { return FloatRange{min}; }
    static FloatRange Above(double min) {
        return FloatRange{min, std::numeric_limits<double>::infinity(), true};
    }
    static FloatRange Between(double min, double max) { return FloatRange{min, max}; }
};

class DataNode {
public:
    // The field path; empty for the top-level value.
    const std::string& Path() const { return path; }
    // False for a field that the file leaves out.
    bool IsPresent() const { return json != nullptr; }
    // Whether a problem is recorded at this field, inside it or at a field
    // that holds it (for the top-level value: anywhere in the document). A
    // rule across fields asks this of the fields it combines.
    bool Failed() const;
    // Records `rule` against this node's path, unless Failed() already.
    void Fail(std::string rule) const;

    // Objects. A field the file leaves out is a node that is not present;
    // reading it fails with "is required". Asking a non-object for a field
    // fails with "must be an object".
    bool Has(std::string_view key) const;
    DataNode Field(std::string_view key) const;
    // Checks that this is an object; with `knownFields`, also that it holds no
    // other keys (a misspelt key fails with "is not a known field").
    bool ExpectObject() const;
    bool ExpectObject(std::initializer_list<std::string_view> knownFields) const;
    // The object's keys in file order; empty when this is not an object.
    std::vector<std::string> Keys() const;

    // Typed reads of this value.
    std::vector<DataNode> AsArray(std::size_t minSize = 0) const;
    int AsInt(IntRange range = {}) const;
    float AsFloat(FloatRange range = {}) const;  // finite, single precision
    bool AsBool() const;
    std::string AsString() const;
    Color AsColor() const;        // "#RRGGBB" or "#RRGGBBAA", components 0..1
    glm::ivec2 AsPoint() const;   // [x, z], two whole numbers
    glm::vec2 AsVec2() const;     // [x, z], two numbers
    glm::vec3 AsVec3() const;     // [x, y, z], three numbers
    glm::ivec3 AsCell() const;    // [x, y, z], three whole numbers

    // The same reads of a required field.
    std::vector<DataNode> GetArray(std::string_view key, std::size_t minSize = 0) const {
        return Field(key).AsArray(minSize);
    }
    int GetInt(std::string_view key, IntRange range = {}) const { return Field(key).AsInt(range); }
    float GetFloat(std::string_view key, FloatRange range = {}) const {
        return Field(key).AsFloat(range);
    }
    bool GetBool(std::string_view key) const { return Field(key).AsBool(); }
    std::string GetString(std::string_view key) const { return Field(key).AsString(); }
    Color GetColor(std::string_view key) const { return Field(key).AsColor(); }
    glm::ivec2 GetPoint(std::string_view key) const { return Field(key).AsPoint(); }
    glm::vec2 GetVec2(std::string_view key) const { return Field(key).AsVec2(); }
    glm::vec3 GetVec3(std::string_view key) const { return Field(key).AsVec3(); }
    glm::ivec3 GetCell(std::string_view key) const { return Field(key).AsCell(); }

    // Optional fields: left out gives `fallback`; present must still be valid.
    int GetIntOr(std::string_view key, int fallback, IntRange range = {}) const;
    float GetFloatOr(std::string_view key, float fallback, FloatRange range = {}) const;
    bool GetBoolOr(std::string_view key, bool fallback) const;
    glm::vec3 GetVec3Or(std::string_view key, glm::vec3 fallback) const;

private:
    friend class DataDocument;
    DataNode(DataDocumentState* state, const nlohmann::ordered_json* json, std::string path)
        : state(state), json(json), path(std::move(path)) {}

    // False when a problem is already recorded or this field is left out
    // (which it records as "is required").
    bool Readable() const;

    DataDocumentState* state;
    const nlohmann::ordered_json* json;  // null for a field the file leaves out
    std::string path;
};

}  // namespace engine
