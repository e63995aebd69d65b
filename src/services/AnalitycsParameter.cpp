/*
 * Turns a parameter held as text into the typed form the client takes, falling back to the text
 * itself when it does not parse, so a bad value is logged but still sent.
 */
#include "services/AnalitycsParameter.h"

#include <charconv>
#include <cstdint>

#include "engine/log/Log.h"

namespace Lumra {
namespace {

template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    // The whole text must be consumed: "12" passes, while "12a", " 12", "+12" and an empty text
    // fail, as does a number too large for the type.
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

}  // namespace

stratum::AnalyticsClient::Parameter AnalitycsParameter::ToParameter() const {
    switch (valueType) {
        case ParameterValueType::Long: {
            int64_t number = 0;
            if (ParseWhole(value, number)) return {name, number};
            break;
        }
        case ParameterValueType::Double: {
            double number = 0;
            if (ParseWhole(value, number)) return {name, number};
            break;
        }
        case ParameterValueType::String: return {name, value};
    }
    // Reached only by a Long or Double that failed to parse, since String returns inside the
    // switch.
    engine::Log::Warning("analytics", "parameter \"{}\": \"{}\" is not a {}; sent as text", name, value,
                         valueType == ParameterValueType::Long ? "64-bit integer" : "number");
    return {name, value};
}

}  // namespace Lumra
