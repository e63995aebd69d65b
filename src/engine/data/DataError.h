// The first problem found in a designer data file: which file, which field and
// which rule it breaks. Loaders return it instead of building partial data.
#pragma once

#include <string>

namespace engine {

struct DataError {
    std::string file;   // as the caller named it, e.g. "assets/levels/Meadow.json"
    std::string field;  // e.g. "layers[2].height"; empty when the whole file is at fault
    std::string rule;   // e.g. "must be at least 1"

    // "file: field: rule", or "file: rule" without a field.
    std::string Message() const;

    friend bool operator==(const DataError&, const DataError&) = default;
};

}  // namespace engine
