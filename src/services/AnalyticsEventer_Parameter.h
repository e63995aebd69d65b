// One parameter of an analytics event: a name and a value, both sent as text.
#pragma once

#include <string>

namespace Lumra {

struct AnalyticsEventer_Parameter {
    std::string parameterName;
    std::string parameterValue;

    // The debug log's form, with colour tags for the log console.
    std::string ToString() const;

    friend bool operator==(const AnalyticsEventer_Parameter&, const AnalyticsEventer_Parameter&) = default;
};

}  // namespace Lumra
