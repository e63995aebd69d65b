// One parameter of an analytics event: a name and a value, both sent as text.
#pragma once

#include <string>

namespace Lumra {

struct AnalyticsEventer_Parameter {
    std::string parameterName;
    std::string parameterValue;

    friend bool operator==(const AnalyticsEventer_Parameter&, const AnalyticsEventer_Parameter&) = default;
};

}  // namespace Lumra
