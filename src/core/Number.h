// Number: the game's big amount (money, block profit, rewards). A single-
// precision mantissa times a power of ten, kept to three or four significant
// digits, printed in a short form with a letter suffix (1.2K, 123.5M, 1N1).
#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace stratum {

// A value type: every operation returns a new Number and leaves its operands
// alone. All mantissa arithmetic is single precision, each operation rounded
// by itself, so results repeat bit for bit on every platform.
//
// Normal form: powerPart is 0 and the mantissa's integer part is at most 1000,
// or powerPart is positive and the mantissa lies in [100, 1001). Arithmetic
// and comparisons work on normalized copies of their operands; values entered
// by designers or read from a save keep their fields as given (see Raw).
//
// The C++ copy constructor copies the fields as they are, like sharing the
// same object; Normalized() is the copy that brings the value into normal form.
class Number {
public:
    float mainPart = 0.0f;   // mantissa
    int32_t powerPart = 0;   // power of ten

    // 0 at power 0.
    constexpr Number() noexcept = default;
    // The two fields, then normalized.
    Number(float mainPart, int32_t powerPart) noexcept;
    // n as a float at power 0, normalized.
    explicit Number(int32_t n) noexcept;
    // A lone float would silently pick the int constructor and lose its
    // fraction; say Number(f, 0) instead.
    explicit Number(float) = delete;
    explicit Number(double) = delete;

    // The fields exactly as given, not normalized: designer-entered values
    // and values read back from the saved-keys store.
    static constexpr Number Raw(float mainPart, int32_t powerPart) noexcept {
        Number raw;
        raw.mainPart = mainPart;
        raw.powerPart = powerPart;
        return raw;
    }

    // A copy of both fields, normalized.
    Number Normalized() const noexcept;
    // Brings this value into normal form in place.
    void SetNormalForm() noexcept;

    // 10^power as a 32-bit integer, wrapping for powers above 9; 1 for power <= 0.
    static int32_t Pow10(int32_t power) noexcept;

    // mainPart times 10, powerPart times, in single precision; infinity
    // beyond the float range. A negative power leaves the mantissa as it is.
    float ToFloat() const noexcept;

    // The short text form on the fields as they are (no normalization):
    // one decimal place at most, suffix K, M, B, T, Q, then N1, N2, ...
    std::string ToString() const;

    // Field-for-field equality without normalization (float equality on
    // mainPart). An absent object (nullptr, an empty std::any) or an object
    // of another type gives false. A std::any may hold a Number or a pointer
    // to one.
    bool Equals(const Number* other) const noexcept;
    bool Equals(const std::any& other) const noexcept;

    // powerPart + h * -1521134295 - 400960540 in 32-bit wrap-around, where h
    // is mainPart's bit pattern (0 for both zeros, the pattern of +infinity
    // for every NaN), so values that are Equals hash alike.
    int32_t GetHashCode() const noexcept;

    // The decimal separator ToString writes: the device culture's, "." until
    // the shell sets it. Class-wide; set it back to "." to reset.
    static void SetDecimalSeparator(std::string separator);
    static const std::string& DecimalSeparator() noexcept;
    // The separator of the user's numeric locale as the environment names it
    // (LC_ALL, LC_NUMERIC, LANG); "." when it names none, one this machine
    // does not know, or one without a separator. Read once at start-up.
    static std::string LocaleDecimalSeparator();
};

static_assert(sizeof(Number) == 8, "Number is a float and an int32, nothing more");

// Int operands become Number(n); float operands of a division become Number(f, 0).
Number operator+(const Number& x, const Number& y) noexcept;
Number operator+(const Number& x, int32_t y) noexcept;
// A float addend would be truncated to int on the way in.
Number operator+(const Number& x, float y) = delete;
Number operator+(const Number& x, double y) = delete;
Number operator-(const Number& x, const Number& y) noexcept;
Number operator*(const Number& x, float f) noexcept;
Number operator*(float f, const Number& x) noexcept;
Number operator/(const Number& x, const Number& y) noexcept;
Number operator/(float f, const Number& y) noexcept;
Number operator/(const Number& x, float f) noexcept;

// The power decides first, then the mantissa, so (1000.5, 0) < (100, 1).
bool operator>(const Number& x, const Number& y) noexcept;
bool operator>(const Number& x, int32_t y) noexcept;
bool operator>(const Number& x, float y) = delete;
bool operator>(const Number& x, double y) = delete;
bool operator<(const Number& x, const Number& y) noexcept;
bool operator<(const Number& x, int32_t y) noexcept;
bool operator<(const Number& x, float y) = delete;
bool operator<(const Number& x, double y) = delete;
// Equal normalized fields; (1000, 0) and (100, 1) are two normal forms of one
// value and compare unequal.
bool operator==(const Number& x, const Number& y) noexcept;
bool operator!=(const Number& x, const Number& y) noexcept;
bool operator>=(const Number& x, const Number& y) noexcept;
bool operator<=(const Number& x, const Number& y) noexcept;

}  // namespace stratum
