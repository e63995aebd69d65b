// Big-number powers and products over log10.
#include "core/BigMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace stratum {

double BigMath::Log10(const Number& value) {
    // Written as a negated test so that a NaN mantissa is caught too. The -infinity survives
    // adding a finite term in TimesPower or Times, and FromLog10 then turns it into 0.
    if (!(value.mainPart > 0.0f)) return -std::numeric_limits<double>::infinity();
    return std::log10(static_cast<double>(value.mainPart)) + static_cast<double>(value.powerPart);
}

Number BigMath::FromLog10(double exponent) {
    if (!std::isfinite(exponent)) return Number();
    // Three digits before the point, as the normal form keeps them.
    double power = std::floor(exponent) - 2.0;
    // Small values stay at power 0: exponent 1.5 gives 1 - 2 = -1, raised to 0, and a mantissa of
    // about 31.6. Exponent 7.5 gives power 5 and about 316.2.
    if (power < 0.0) power = 0.0;
    // Keeps the cast to int32_t below in range.
    power = std::min(power, static_cast<double>(std::numeric_limits<int32_t>::max() - 8));
    const double mantissa = std::pow(10.0, exponent - power);
    return Number(static_cast<float>(mantissa), static_cast<int32_t>(power));
}

double BigMath::ToDouble(const Number& value) {
    return static_cast<double>(value.mainPart) * std::pow(10.0, static_cast<double>(value.powerPart));
}

Number BigMath::TimesPower(const Number& value, double factor, double times) {
    // For 100 x 2^10 the sum is 2 + 3.0103 = 5.0103, which FromLog10 splits into about 102.4 at
    // power 3.
    return FromLog10(Log10(value) + times * std::log10(factor));
}

Number BigMath::Times(const Number& a, const Number& b) {
    return FromLog10(Log10(a) + Log10(b));
}

}  // namespace stratum
