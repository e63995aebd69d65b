// Internal to src/engine/data: what a DataDocument and its DataNodes share.
// Nodes point here, so the state lives on the heap and survives moves of the
// document that owns it.
#pragma once

#include "engine/data/DataError.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

struct DataDocumentState {
    std::string fileName;
    nlohmann::ordered_json root;  // null when the file could not be read or parsed
    std::optional<DataError> error;

    // Only the first problem is kept: later ones are often its consequences.
    void Fail(const std::string& field, std::string rule) {
        if (!error) {
            error = DataError{fileName, field, std::move(rule)};
        }
    }
};

}  // namespace engine
