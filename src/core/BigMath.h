// Arithmetic on big numbers that the Number operators do not offer: powers,
// logarithms and products of two big numbers. Used where a designer formula
// grows past any float (prices past the cost groups, deeper strata, the
// fresh start's multiplier). Computed in double over log10, so a result
// keeps the three to four digits a Number holds and never wraps or overflows.
#pragma once

#include "core/Number.h"

namespace stratum {

class BigMath {
public:
    // log10 of the value; -infinity for zero or a negative value.
    static double Log10(const Number& value);
    // 10^exponent as a normalized Number; 0 for -infinity or NaN.
    static Number FromLog10(double exponent);
    // The value as a double (infinity past the double range).
    static double ToDouble(const Number& value);
    // value x factor^times, factor > 0.
    static Number TimesPower(const Number& value, double factor, double times);
    // a x b, both at or above 0.
    static Number Times(const Number& a, const Number& b);
};

}  // namespace stratum
