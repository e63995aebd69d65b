// What a check of designer data found: errors, which stop the game from
// starting, and warnings, for data that is legal but probably not what the
// designer meant. Each names the file, the field and the rule.
#pragma once

#include "engine/data/DataError.h"

#include <vector>

namespace engine {

struct DataReport {
    std::vector<DataError> errors;
    std::vector<DataError> warnings;

    bool Ok() const { return errors.empty(); }
    void AddErrors(const std::vector<DataError>& more) { errors.insert(errors.end(), more.begin(), more.end()); }
    void AddWarnings(const std::vector<DataError>& more) {
        warnings.insert(warnings.end(), more.begin(), more.end());
    }
};

}  // namespace engine
