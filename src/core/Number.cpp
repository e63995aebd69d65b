// Number: normalization, arithmetic, comparison and the short text form.
#include "core/Number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <utility>

namespace stratum {

namespace {

constexpr float kTen = 10.0f;

// Powers may sit anywhere in the int32 range (designer data, old saves);
// stepping them wraps instead of overflowing.
int32_t WrapAdd(int32_t value, int32_t delta) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

// The integer part of m without its sign. Out-of-range values saturate,
// +infinity gives INT32_MIN and NaN gives 0; the negation of a negative m
// wraps, so INT32_MIN stays negative. That keeps +infinity and huge negative
// mantissas out of the "too large" branch of normalization, which would
// otherwise divide an infinity by ten forever.
int32_t Magnitude(float m) noexcept {
    constexpr float kTwoTo31 = 2147483648.0f;
    int32_t truncated;
    if (std::isnan(m)) {
        truncated = 0;
    } else if (m == std::numeric_limits<float>::infinity()) {
        truncated = std::numeric_limits<int32_t>::min();
    } else if (m >= kTwoTo31) {
        truncated = std::numeric_limits<int32_t>::max();
    } else if (m < -kTwoTo31) {
        truncated = std::numeric_limits<int32_t>::min();
    } else {
        truncated = static_cast<int32_t>(m);  // in range, truncates toward zero
    }
    if (m < 0.0f) {
        truncated = static_cast<int32_t>(0u - static_cast<uint32_t>(truncated));
    }
    return truncated;
}

// Once the mantissa is 0, an infinity or NaN, further steps by ten leave it
// as it is; loops over a power stop there instead of running up to 2^31 times.
bool IsFixedUnderTen(float m) noexcept {
    return m == 0.0f || !std::isfinite(m);
}

// Half-way cases go to the even neighbour, independent of the FPU rounding mode.
double RoundHalfEven(double x) noexcept {
    if (!std::isfinite(x)) {
        return x;
    }
    const double lower = std::floor(x);
    const double fraction = x - lower;  // exact for doubles
    if (fraction > 0.5) {
        return lower + 1.0;
    }
    if (fraction < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// General format with up to 15 significant digits, no trailing zeros, an
// exponent only below 1e-5 or from 1e15 on, and the culture's separator.
std::string FormatDouble(double value, const std::string& decimalSeparator) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0) {
        return "0";  // negative zero too: money never shows as "-0"
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 15);
    std::string text;
    for (const char* p = buffer; p != result.ptr; ++p) {
        if (*p == '.') {
            text += decimalSeparator;
        } else if (*p == 'e') {
            text += 'E';
        } else {
            text += *p;
        }
    }
    return text;
}

std::string& DecimalSeparatorStorage() {
    static std::string separator = ".";
    return separator;
}

}  // namespace

Number::Number(float mainPart, int32_t powerPart) noexcept : mainPart(mainPart), powerPart(powerPart) {
    SetNormalForm();
}

Number::Number(int32_t n) noexcept : mainPart(static_cast<float>(n)), powerPart(0) {
    SetNormalForm();
}

Number Number::Normalized() const noexcept {
    return Number(mainPart, powerPart);
}

void Number::SetNormalForm() noexcept {
    if (Magnitude(mainPart) >= 1001) {
        do {
            mainPart = mainPart / kTen;
            powerPart = WrapAdd(powerPart, 1);
        } while (Magnitude(mainPart) > 1000);
        return;
    }
    if (Magnitude(mainPart) >= 100) {
        return;
    }
    // The test is on the signed mantissa: a negative one is scaled until the
    // power reaches 0.
    while (powerPart > 0 && mainPart < 100.0f) {
        if (IsFixedUnderTen(mainPart)) {
            powerPart = 0;
            return;
        }
        mainPart = mainPart * kTen;
        --powerPart;
    }
}

int32_t Number::Pow10(int32_t power) noexcept {
    // 10^k = 2^k * 5^k is 0 modulo 2^32 from k = 32 on.
    const int32_t steps = power < 32 ? power : 32;
    uint32_t result = 1;
    for (int32_t i = 0; i < steps; ++i) {
        result *= 10u;
    }
    return static_cast<int32_t>(result);
}

float Number::ToFloat() const noexcept {
    float result = mainPart;
    for (int32_t i = 0; i < powerPart && !IsFixedUnderTen(result); ++i) {
        result = result * kTen;
    }
    return result;
}

std::string Number::ToString() const {
    float m = mainPart;
    int32_t e = powerPart;
    if (Magnitude(m) >= 10) {
        do {
            m = m / kTen;
            e = WrapAdd(e, 1);
        } while (Magnitude(m) > 9);
    }
    // The remainder takes the sign of e, so a negative exponent scales nothing.
    const int32_t r = e % 3;
    for (int32_t i = 0; i < r; ++i) {
        m = m * kTen;
    }

    std::string suffix;
    if (e >= 18) {
        suffix = "N";
        suffix += std::to_string(e / 3 - 5);
    } else if (e >= 15) {
        suffix = "Q";
    } else if (e >= 12) {
        suffix = "T";
    } else if (e >= 9) {
        suffix = "B";
    } else if (e >= 6) {
        suffix = "M";
    } else if (e >= 3) {
        suffix = "K";
    }

    // One decimal place, rounded in double precision.
    const double rounded = RoundHalfEven(static_cast<double>(m) * 10.0) / 10.0;
    return FormatDouble(rounded, DecimalSeparatorStorage()) + suffix;
}

bool Number::Equals(const Number* other) const noexcept {
    return other != nullptr && mainPart == other->mainPart && powerPart == other->powerPart;
}

bool Number::Equals(const std::any& other) const noexcept {
    if (const auto* value = std::any_cast<Number>(&other)) {
        return Equals(value);
    }
    if (const auto* pointer = std::any_cast<const Number*>(&other)) {
        return Equals(*pointer);
    }
    if (const auto* pointer = std::any_cast<Number*>(&other)) {
        return Equals(*pointer);
    }
    return false;
}

int32_t Number::GetHashCode() const noexcept {
    uint32_t bits = std::bit_cast<uint32_t>(mainPart);
    if (std::isnan(mainPart)) {
        bits = std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity());
    } else if (mainPart == 0.0f) {
        bits = 0;
    }
    const uint32_t hash = static_cast<uint32_t>(powerPart) + bits * static_cast<uint32_t>(-1521134295) -
                          static_cast<uint32_t>(400960540);
    return static_cast<int32_t>(hash);
}

void Number::SetDecimalSeparator(std::string separator) {
    DecimalSeparatorStorage() = std::move(separator);
}

const std::string& Number::DecimalSeparator() noexcept {
    return DecimalSeparatorStorage();
}

std::string Number::LocaleDecimalSeparator() {
    try {
        const std::locale user("");
        const char point = std::use_facet<std::numpunct<char>>(user).decimal_point();
        // One byte of a longer separator would print as broken text.
        if (point > ' ' && point <= '~') return std::string(1, point);
    } catch (const std::exception&) {
        // An unknown locale name: fall through to the plain point.
    }
    return ".";
}

namespace {

// Powers of normalized operands can lie anywhere in int32, so their
// difference is taken in 64 bits.
struct Aligned {
    int32_t k;    // the smaller power
    int64_t da;   // a's power above k
    int64_t db;   // b's power above k
};

Aligned Align(const Number& a, const Number& b) noexcept {
    const int32_t k = a.powerPart < b.powerPart ? a.powerPart : b.powerPart;
    return {k, static_cast<int64_t>(a.powerPart) - k, static_cast<int64_t>(b.powerPart) - k};
}

// 10^d as a float, d at most 8 so the integer is exact.
float PowerOfTen(int64_t d) noexcept {
    return static_cast<float>(Number::Pow10(static_cast<int32_t>(d)));
}

// An addend more than eight powers of ten smaller is below float precision
// and is dropped. sign is +1 for addition, -1 for subtraction.
Number AddSigned(const Number& x, const Number& y, float sign) noexcept {
    const Number a = x.Normalized();
    const Number b = y.Normalized();
    const float bMain = sign * b.mainPart;
    if (a.powerPart == b.powerPart) {
        const float sum = a.mainPart + bMain;
        return Number(sum, a.powerPart);
    }
    const Aligned al = Align(a, b);
    if (al.da > 8) {
        return a.Normalized();
    }
    if (al.db > 8) {
        return Number(bMain, b.powerPart);
    }
    const float scaledA = a.mainPart * PowerOfTen(al.da);
    const float scaledB = bMain * PowerOfTen(al.db);
    const float sum = scaledA + scaledB;
    return Number(sum, al.k);
}

}  // namespace

Number operator+(const Number& x, const Number& y) noexcept {
    return AddSigned(x, y, 1.0f);
}

Number operator+(const Number& x, int32_t y) noexcept {
    return x + Number(y);
}

Number operator-(const Number& x, const Number& y) noexcept {
    return AddSigned(x, y, -1.0f);
}

Number operator*(const Number& x, float f) noexcept {
    const Number a = x.Normalized();
    const float product = a.mainPart * f;
    return Number(product, a.powerPart);
}

Number operator*(float f, const Number& x) noexcept {
    return x * f;
}

Number operator/(const Number& x, const Number& y) noexcept {
    const Number a = x.Normalized();
    const Number b = y.Normalized();
    const Aligned al = Align(a, b);
    float q = a.mainPart / b.mainPart;
    // The power difference goes into the float itself, so a large one
    // overflows to infinity or underflows to 0.
    const int64_t n = al.da != 0 ? al.da : al.db;
    const bool up = al.da > al.db;
    for (int64_t i = 0; i < n && !IsFixedUnderTen(q); ++i) {
        q = up ? q * kTen : q / kTen;
    }
    return Number(q, 0);
}

Number operator/(float f, const Number& y) noexcept {
    return Number(f, 0) / y;
}

Number operator/(const Number& x, float f) noexcept {
    return x / Number(f, 0);
}

bool operator>(const Number& x, const Number& y) noexcept {
    const Number a = x.Normalized();
    const Number b = y.Normalized();
    if (a.powerPart != b.powerPart) {
        return a.powerPart > b.powerPart;
    }
    return a.mainPart > b.mainPart;
}

bool operator>(const Number& x, int32_t y) noexcept {
    return x > Number(y);
}

bool operator<(const Number& x, const Number& y) noexcept {
    const Number a = x.Normalized();
    const Number b = y.Normalized();
    if (a.powerPart != b.powerPart) {
        return a.powerPart < b.powerPart;
    }
    return a.mainPart < b.mainPart;
}

bool operator<(const Number& x, int32_t y) noexcept {
    return x < Number(y);
}

bool operator==(const Number& x, const Number& y) noexcept {
    const Number a = x.Normalized();
    const Number b = y.Normalized();
    return a.mainPart == b.mainPart && a.powerPart == b.powerPart;
}

bool operator!=(const Number& x, const Number& y) noexcept {
    return !(x == y);
}

bool operator>=(const Number& x, const Number& y) noexcept {
    return x > y || x == y;
}

bool operator<=(const Number& x, const Number& y) noexcept {
    return x < y || x == y;
}

}  // namespace stratum
