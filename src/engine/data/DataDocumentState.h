// Internal to src/engine/data: what a DataDocument and its DataNodes share.
// Nodes point here, so the state lives on the heap and survives moves of the
// document that owns it.
#pragma once

#include "engine/data/DataError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DataDocumentState {
    std::string fileName;
    nlohmann::ordered_json root;  // null when the file could not be read or parsed
    std::vector<DataError> errors;  // in the order found

    // Whether `inner` is `outer` or a field inside it ("a" holds "a.b" and "a[2]").
    static bool Within(std::string_view inner, std::string_view outer) {
        if (outer.empty()) return true;
        if (inner.size() < outer.size() || inner.substr(0, outer.size()) != outer) return false;
        return inner.size() == outer.size() || inner[outer.size()] == '.' || inner[outer.size()] == '[';
    }

    // A problem at `field` or around it: recorded there, inside it or
    // enclosing it (a field inside a failed one reads neutral, and a rule
    // across fields that failed would only repeat them).
    bool FailedNear(std::string_view field) const {
        for (const DataError& error : errors)
            if (Within(field, error.field) || Within(error.field, field)) return true;
        return false;
    }

    // A field that failed, or one inside a failed field, cannot be read.
    bool FailedAtOrAbove(std::string_view field) const {
        for (const DataError& error : errors)
            if (Within(field, error.field)) return true;
        return false;
    }

    // Every independent problem is kept; one at or around a field that has
    // already failed is dropped as its consequence.
    void Fail(const std::string& field, std::string rule) {
        if (!FailedNear(field)) errors.push_back(DataError{fileName, field, std::move(rule)});
    }
};

}  // namespace engine
