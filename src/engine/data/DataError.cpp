// Formatting of designer data errors.
#include "engine/data/DataError.h"

namespace engine {

std::string DataError::Message() const {
    if (field.empty()) {
        return file + ": " + rule;
    }
    return file + ": " + field + ": " + rule;
}

}  // namespace engine
