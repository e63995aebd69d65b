// A typed analytics parameter (text, 64-bit integer or double), converted to
// the service client's parameter. No game code builds one; kept for typed
// events.
#pragma once

#include <string>

#include "clients/AnalyticsClient.h"

namespace Lumra {

enum class ParameterValueType { String = 0, Long = 1, Double = 2 };

struct AnalitycsParameter {
    ParameterValueType valueType = ParameterValueType::String;
    std::string name;
    std::string value;

    // Long and Double parse `value` (C locale); text that does not parse
    // whole is logged and sent as text rather than lost.
    stratum::AnalyticsClient::Parameter ToParameter() const;
};

}  // namespace Lumra
