/*
 * Formats one name and value pair as a coloured line for the debug log.
 */
#include "services/AnalyticsEventer_Parameter.h"

namespace Lumra {

std::string AnalyticsEventer_Parameter::ToString() const {
    return "Name = <color=cyan>" + parameterName + "</color>    ,    Value = <color=yellow>" + parameterValue +
           "</color>";
}

}  // namespace Lumra
