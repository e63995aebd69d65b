// Number: normal form, arithmetic, comparison, equality, hashing and the short
// text form, checked against the worked amounts the game prints.
#include "core/Number.h"

#include <gtest/gtest.h>

#include <any>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BigMath.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

// Checks Number as a mantissa and a power of ten, worth mainPart times 10^powerPart, mostly
// through tables whose rows are traced by name or printed on failure. Fields are compared exactly,
// because the rounding of the single-precision steps is part of what is being fixed. Number::Raw
// keeps the fields as given while the constructor normalizes them, so a row uses Raw where the
// input itself matters. The decimal separator and the locale variables belong to the whole
// process, so the tests that change them put them back through a fixture or a guard object.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// Exact field comparison; NaN matches NaN so non-finite rows can share tables.
::testing::AssertionResult FieldsAre(const Number& n, float mainPart, int32_t powerPart) {
    // With == a 0 also matches a -0, so the sign of a zero goes unchecked, and NaNs match whatever
    // their bits are.
    const bool mainMatches = (std::isnan(mainPart) && std::isnan(n.mainPart)) || n.mainPart == mainPart;
    if (mainMatches && n.powerPart == powerPart) {
        return ::testing::AssertionSuccess();
    }
    // PrintToString shows more digits than a plain <<, which would print both 123.455994 and
    // 123.456 as 123.456.
    return ::testing::AssertionFailure()
           << "got (" << ::testing::PrintToString(n.mainPart) << ", " << n.powerPart << "), want ("
           << ::testing::PrintToString(mainPart) << ", " << powerPart << ")";
}

// `value` is worked out while the table is built; the loop only compares its fields and its text
// with what the row expects.
struct Example {
    const char* what;
    Number value;
    float mainPart;
    int32_t powerPart;
    const char* text;  // nullptr where only the fields matter
};

TEST(NumberTest, WorkedExamples) {
    // (5, 3) is 5000: a mantissa below 100 with power to spare is multiplied up, 5, 50, 500, while
    // the power falls 3, 2, 1. 1001 is over the limit of 1000 and is divided once, to 100.1 at
    // power 1. In the text the suffix is settled before rounding, so 999999 is 999.999 thousand
    // and prints as 1000K, not 1M.
    const std::vector<Example> examples = {
        {"0", Number(0), 0.0f, 0, "0"},
        {"42", Number(42), 42.0f, 0, "42"},
        {"999", Number(999), 999.0f, 0, "999"},
        {"1000", Number(1000), 1000.0f, 0, "1K"},
        {"1001", Number(1001), 100.1f, 1, "1K"},
        {"1234", Number(1234), 123.4f, 1, "1.2K"},
        {"12345", Number(12345), 123.45f, 2, "12.3K"},
        // Three separate divisions by ten land one ulp below 123.456f.
        {"123456", Number(123456), 123.455994f, 3, "123.5K"},
        {"999999", Number(999999), 999.999f, 3, "1000K"},
        {"1000000", Number(1000000), 1000.0f, 3, "1M"},
        {"2500000", Number(2500000), 250.0f, 4, "2.5M"},
        // 123456789 is 123456792 as a float; six divisions give 123.456787f.
        {"123456789", Number(123456789), 123.456787f, 6, "123.5M"},
        {"(7, 1)", Number(7.0f, 1), 70.0f, 0, "70"},
        {"(5, 3)", Number(5.0f, 3), 500.0f, 1, "5K"},
        {"(1, 18)", Number(1.0f, 18), 100.0f, 16, "1N1"},
        {"(1, 20)", Number(1.0f, 20), 100.0f, 18, "100N1"},
        {"(1, 21)", Number(1.0f, 21), 100.0f, 19, "1N2"},
        {"1 / 4", Number(1) / Number(4), 0.25f, 0, "0.2"},
        {"3 / 4", 3.0f / Number(4), 0.75f, 0, "0.8"},

        {"1234 + 5", Number(1234) + 5, 123.9f, 1, "1.2K"},
        {"(500, 10) + 500", Number(500.0f, 10) + 500, 500.0f, 10, nullptr},
        {"(500, 3) - (500, 12)", Number(500.0f, 3) - Number(500.0f, 12), -500.0f, 12, nullptr},
        {"1000 - 1", Number(1000) - Number(1), 999.0f, 0, nullptr},
        {"250 * 1.5", Number(250) * 1.5f, 375.0f, 0, nullptr},
        {"(250, 2) * 0.1", Number(250.0f, 2) * 0.1f, 250.0f, 1, nullptr},
        {"1000 / 3", Number(1000) / 3.0f, 333.33334f, 0, "333.3"},
        {"(500, 4) / (200, 1)", Number(500.0f, 4) / Number(200.0f, 1), 250.0f, 1, "2.5K"},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.what);
        EXPECT_TRUE(FieldsAre(example.value, example.mainPart, example.powerPart));
        if (example.text != nullptr) {
            EXPECT_EQ(example.value.ToString(), example.text);
        }
    }
    // The way back from fields to a plain float: 123.4 times 10^1.
    EXPECT_EQ(Number(123.4f, 1).ToFloat(), 1234.0f);
}

struct Normalization {
    const char* what;
    Number entered;  // raw fields, as a designer or a save would give them
    float mainPart;
    int32_t powerPart;
};

TEST(NumberTest, NormalForm) {
    // The upper bound looks at the integer part: 1000.9 counts as 1000 and stays, 1001 is divided.
    // Multiplying up ends at 100 or at power 0, so 99.5 at power 1 becomes 995 at power 0, and 2.5
    // at power 0 is left. A negative mantissa in range stays, as -500 does, but one that is
    // multiplied up does not reach +100 and stops only at power 0: -5 at power 3 goes -50, -500,
    // -5000.
    const std::vector<Normalization> cases = {
        {"1000 at power 0 stays", Number::Raw(1000.0f, 0), 1000.0f, 0},
        {"1000.9 at power 0 stays", Number::Raw(1000.9f, 0), 1000.9f, 0},
        {"100 at power 1 stays", Number::Raw(100.0f, 1), 100.0f, 1},
        {"1001 moves up", Number::Raw(1001.0f, 0), 100.1f, 1},
        {"small value keeps its fraction", Number::Raw(2.5f, 0), 2.5f, 0},
        {"scaled down to power 0", Number::Raw(99.5f, 1), 995.0f, 0},
        {"negative power untouched", Number::Raw(5.0f, -3), 5.0f, -3},
        {"power near the int limit", Number::Raw(50.0f, kIntMax), 500.0f, kIntMax - 1},
        {"zero at a huge power", Number::Raw(0.0f, kIntMax), 0.0f, 0},
        {"negative: magnitude decides the upper bound", Number::Raw(-1500.0f, 0), -150.0f, 1},
        {"negative: signed test scales to power 0", Number::Raw(-5.0f, 3), -5000.0f, 0},
        {"negative in range stays", Number::Raw(-500.0f, 12), -500.0f, 12},
        // The integer part saturates at INT32_MAX, so the mantissa is divided.
        {"beyond int range", Number::Raw(3e9f, 0), 300.0f, 7},
        // Saturates at INT32_MIN and stays negative after the sign flip: not divided.
        {"beyond int range, negative", Number::Raw(-3e9f, 1), -3e10f, 0},
        {"+infinity is left alone", Number::Raw(kInf, 4), kInf, 4},
        {"-infinity scales to power 0", Number::Raw(-kInf, 4), -kInf, 0},
        {"NaN is left alone", Number::Raw(kNaN, 4), kNaN, 4},
    };
    // Three ways to the normal form have to agree: the copy from Normalized(), the two-argument
    // constructor and SetNormalForm() in place.
    for (const Normalization& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(FieldsAre(c.entered.Normalized(), c.mainPart, c.powerPart));
        EXPECT_TRUE(FieldsAre(Number(c.entered.mainPart, c.entered.powerPart), c.mainPart, c.powerPart));
        Number inPlace = c.entered;
        inPlace.SetNormalForm();
        EXPECT_TRUE(FieldsAre(inPlace, c.mainPart, c.powerPart));
    }
    // 1000.9 is 1.0009 thousand, which rounds to 1.0; a decimal of zero is not printed.
    EXPECT_EQ(Number::Raw(1000.9f, 0).Normalized().ToString(), "1K");

    const Number entered = Number::Raw(5.0f, 3);
    EXPECT_TRUE(FieldsAre(entered.Normalized(), 500.0f, 1));
    EXPECT_TRUE(FieldsAre(entered, 5.0f, 3));  // the copy leaves the original as entered
}

TEST(NumberTest, Pow10WrapsAbove9) {
    // The result is 10^power kept to 32 bits, and 1 for powers of 0 and below. 10^10 less twice
    // 2^32 leaves 1410065408. 10^31 is 2^31 times an odd number, so only the sign bit remains, and
    // from 10^32 on the low 32 bits are zero.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {kIntMin, 1}, {-5, 1}, {0, 1}, {1, 10}, {8, 100000000}, {9, 1000000000},
        {10, 1410065408}, {11, 1215752192}, {12, -727379968}, {31, kIntMin}, {32, 0}, {kIntMax, 0},
    };
    for (const auto& [power, expected] : cases) {
        EXPECT_EQ(Number::Pow10(power), expected) << "power " << power;
    }
}

TEST(NumberTest, AdditionDropsAddendsNineOrMorePowersSmaller) {
    const Number big(100.0f, 9);
    // On the mantissa's scale at power 9 the 999 is 0.000000999, less than half the step of about
    // 0.0000076 between floats near 100, so dropping it loses nothing. The next line checks that
    // the order of the operands makes no difference.
    EXPECT_TRUE(FieldsAre(big + Number(999), 100.0f, 9));
    EXPECT_TRUE(FieldsAre(Number(999) + big, 100.0f, 9));

    // Eight powers apart the addend still counts: 1e10 + 1000 rounds to
    // 1e10 + 1024, which normalizes to just above 1000 at power 7.
    const Number eight = Number(100.0f, 8) + Number(1000);
    // The sum, about 1000.0001 at power 7, has the integer part 1000 and so is not divided once
    // more, although the larger operand came in at power 8.
    EXPECT_EQ(eight.powerPart, 7);
    EXPECT_GT(eight.mainPart, 1000.0f);
    EXPECT_LT(eight.mainPart, 1000.001f);
    EXPECT_TRUE(eight.Equals(Number(1000) + Number(100.0f, 8)));
}

TEST(NumberTest, Subtraction) {
    EXPECT_TRUE(FieldsAre(Number(5) - Number(8), -3.0f, 0));
    EXPECT_TRUE(FieldsAre(Number(123.4f, 1) - Number(4), 123.0f, 1));
    // 5 - 1234 is -1229, whose magnitude is over 1000, so it is divided once, to -122.9 at power
    // 1.
    EXPECT_TRUE(FieldsAre(Number(5) - Number(1234), -122.9f, 1));
    // The subtrahend is too small to matter: the minuend comes back.
    EXPECT_TRUE(FieldsAre(Number(500.0f, 12) - Number(500.0f, 3), 500.0f, 12));
}

TEST(NumberTest, Multiplication) {
    const Number x(123.4f, 1);
    EXPECT_TRUE((x * 3.7f).Equals(3.7f * x));
    EXPECT_TRUE(FieldsAre(x * 3.7f, 123.4f * 3.7f, 1));  // one single-precision product
    // A zero product drops its power as well: 0 at power 10 becomes 0 at power 0.
    EXPECT_TRUE(FieldsAre(Number(500.0f, 10) * 0.0f, 0.0f, 0));
}

TEST(NumberTest, Division) {
    // The power difference is applied to the quotient in either direction.
    EXPECT_TRUE(FieldsAre(Number(1000) / Number(100.0f, 1), 1.0f, 0));
    // The mantissas give 1000 / 100 = 10 and the powers 0 - 2 = -2, so the result is 10 / 100 =
    // 0.1. It is held at power 0, not at a negative power.
    EXPECT_TRUE(FieldsAre(Number(1000) / Number(100.0f, 2), 0.1f, 0));
    EXPECT_TRUE(FieldsAre(Number(100.0f, 3) / Number(1000), 100.0f, 0));
    // The quotient is 1 at a power difference of 60. Since that difference goes into the float,
    // which ends near 3.4e38, the result is infinity; the next line is the mirror case, which
    // falls to 0.
    EXPECT_TRUE(FieldsAre(Number(100.0f, 60) / Number(100), kInf, 0));
    EXPECT_TRUE(FieldsAre(Number(100) / Number(100.0f, 60), 0.0f, 0));

    const Number quarter = Number(1) / 4.0f;
    EXPECT_TRUE(FieldsAre(quarter, 0.25f, 0));

    // Dividing by zero follows float rules and raises no error; the text names the outcome.
    EXPECT_EQ((Number(1) / Number(0)).ToString(), "Infinity");
    EXPECT_EQ((Number(-1) / Number(0)).ToString(), "-Infinity");
    EXPECT_EQ((Number(0) / Number(0)).ToString(), "NaN");
    EXPECT_EQ((Number(100.0f, 60) / Number(100)).ToString(), "Infinity");
}

// The three flags may all be false: NaN is neither greater than, less than nor equal to another
// NaN.
struct Comparison {
    const char* what;
    Number x;
    Number y;
    bool greater;
    bool less;
    bool equal;
};

TEST(NumberTest, Comparisons) {
    // Both sides are taken in normal form, then the powers are compared, and the mantissas only
    // when the powers match. So 1000.5 at power 0 is less than 100 at power 1, although its value
    // is the larger, while 5 at power 3 equals 500 at power 1.
    const std::vector<Comparison> cases = {
        {"power decides first", Number(1000.5f, 0), Number(100.0f, 1), false, true, false},
        {"two normal forms of 1000", Number(1000), Number(100.0f, 1), false, true, false},
        {"1001 is (100.1, 1)", Number(1001), Number(100.1f, 1), false, false, true},
        {"entered differently", Number::Raw(5.0f, 3), Number(500.0f, 1), false, false, true},
        {"same power", Number(999), Number(1000), false, true, false},
        {"higher power wins", Number(500.0f, 12), Number(999.0f, 11), true, false, false},
        {"negative", Number(-5), Number(3), false, true, false},
        {"both zeros", Number::Raw(0.0f, 0), Number::Raw(-0.0f, 0), false, false, true},
        {"NaN", Number::Raw(kNaN, 0), Number::Raw(kNaN, 0), false, false, false},
    };
    for (const Comparison& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x > c.y, c.greater);
        // Each relation is also asked with its sides swapped, so the operators cannot disagree
        // with each other.
        EXPECT_EQ(c.y < c.x, c.greater);
        EXPECT_EQ(c.x < c.y, c.less);
        EXPECT_EQ(c.y > c.x, c.less);
        EXPECT_EQ(c.x == c.y, c.equal);
        EXPECT_EQ(c.x != c.y, !c.equal);
        // For NaN this expects false from >= and <= as well; neither may be written as the
        // negation of the opposite comparison.
        EXPECT_EQ(c.x >= c.y, c.greater || c.equal);
        EXPECT_EQ(c.x <= c.y, c.less || c.equal);
    }

    EXPECT_TRUE(Number(1000) > 999);
    EXPECT_FALSE(Number(1000) > 1000);
    EXPECT_TRUE(Number(1000) < 1001);  // 1001 is already at power 1
    // Both are worth 1000, but the int becomes 1000 at power 0, and the higher power wins.
    EXPECT_TRUE(Number(100.0f, 1) > 1000);
    EXPECT_FALSE(Number(5) < 5);
}

// == looks at normal forms, Equals at the stored fields. So 5 at power 3 and 500 at power 1 are ==
// and yet not Equals.
TEST(NumberTest, EqualsIsFieldForField) {
    const Number entered = Number::Raw(5.0f, 3);
    const Number normal(500.0f, 1);
    EXPECT_TRUE(entered == normal);
    EXPECT_FALSE(entered.Equals(&normal));
    EXPECT_FALSE(entered.Equals(std::any(normal)));
    // The constructor has already turned (5, 3) into (500, 1), so here the stored fields do match.
    EXPECT_TRUE(Number(5.0f, 3).Equals(&normal));
    EXPECT_FALSE(Number::Raw(1000.0f, 0).Equals(Number::Raw(100.0f, 1)));

    EXPECT_TRUE(entered.Equals(&entered));
    EXPECT_TRUE(entered.Equals(Number::Raw(5.0f, 3)));
    // An any may hold a Number or a pointer to one; the pointer is followed.
    EXPECT_TRUE(entered.Equals(std::any(&entered)));

    // No Number to compare with means not equal: a null pointer, bare or inside an any, an empty
    // any, or another type. The int 5 and the text 5K are not converted first.
    EXPECT_FALSE(entered.Equals(nullptr));
    EXPECT_FALSE(entered.Equals(std::any()));
    EXPECT_FALSE(entered.Equals(std::any(static_cast<const Number*>(nullptr))));
    EXPECT_FALSE(entered.Equals(std::any(5)));
    EXPECT_FALSE(entered.Equals(std::any(std::string("5K"))));
}

TEST(NumberTest, HashCode) {
    // A NaN with the sign bit and a low mantissa bit set, so its bits differ from those of kNaN.
    const float negativeNaN = std::bit_cast<float>(0xFFC00001u);
    // 0 and -0 compare equal and so must share a hash; the two NaNs share one as well. The power
    // still counts: NaN at power 3 hashes to 3 more than NaN at power 0. The exact numbers are
    // fixed, so a change of the formula shows up here.
    const std::vector<std::pair<Number, int32_t>> cases = {
        {Number::Raw(0.0f, 0), -400960540},
        {Number::Raw(-0.0f, 0), -400960540},
        {Number::Raw(kNaN, 0), -744893468},
        {Number::Raw(negativeNaN, 0), -744893468},
        {Number::Raw(kNaN, 3), -744893465},
        {Number::Raw(1.0f, 0), -1818635292},
        {Number(500.0f, 1), -853290011},
        {Number::Raw(-500.0f, 12), 1294193648},
    };
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(number.GetHashCode(), expected) << number.mainPart << " at " << number.powerPart;
    }
}

TEST(NumberTest, TextForm) {
    // One decimal, with exact ties going to the even digit: 1.25 becomes 1.2, while 0.05f lies
    // just above 0.05 and becomes 0.1. Suffixes step once per three powers and N1 is the sixth
    // step, so 10^300 is step 100, or N95. For 5 at power 2147483647, the power divided by three
    // is 715827882 with 1 left over, which gives 50 and N715827877.
    const std::vector<std::pair<Number, const char*>> cases = {
        {Number::Raw(5.0f, 3), "5K"},
        {Number::Raw(0.5f, 0), "0.5"},
        {Number::Raw(0.05f, 0), "0.1"},
        {Number::Raw(1.25f, 3), "1.2K"},
        {Number(-1234), "-1.2K"},
        {Number::Raw(-0.0f, 0), "0"},
        {Number::Raw(1.0f, 6), "1M"},
        {Number::Raw(1.0f, 9), "1B"},
        {Number::Raw(1.0f, 12), "1T"},
        {Number::Raw(1.0f, 15), "1Q"},
        {Number::Raw(1.0f, 17), "100Q"},
        {Number::Raw(1.0f, 300), "1N95"},
        {Number::Raw(12345.0f, -5), "1.2"},
        {Number::Raw(5.0f, kIntMax), "50N715827877"},
        {Number::Raw(5000.0f, kIntMax), "5"},  // the exponent wraps past the int limit
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(number.ToString(), text) << number.mainPart << " at " << number.powerPart;
    }
}

// 1.3 and 31.4 times every power of ten up to 10^44, as the game and the
// simulator's report build them (from a mantissa and power, and from a
// double through its logarithm): one letter group per three powers, the
// digits before the point moving 1, 10, 100 within a group.
TEST(NumberTest, TextAcrossPowers) {
    // Indexed by power / 3. The last entry is needed because f below runs up to 45, and 45 / 3 is
    // 15.
    const char* suffixes[] = {"", "K", "M", "B", "T", "Q", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"};
    const char* digits13[] = {"1.3", "13", "130"};
    const char* digits314[] = {"3.1", "31.4", "314"};
    for (int e = 0; e <= 44; ++e) {
        // For e = 4 the remainder 1 picks "13" and the quotient 1 picks "K", so 1.3 x 10^4 has to
        // read 13K.
        const std::string text13 = std::string(digits13[e % 3]) + suffixes[e / 3];
        // 13 at power e - 1 is 1.3 x 10^e with a mantissa that a float holds exactly. At e = 0 the
        // power is -1, which normalization leaves alone.
        EXPECT_EQ(Number(13.0f, e - 1).ToString(), text13) << "1.3e" << e;
        EXPECT_EQ(BigMath::FromLog10(std::log10(1.3) + e).ToString(), text13) << "1.3e" << e;
        // 31.4 x 10^e is 3.14 x 10^(e + 1).
        const int f = e + 1;
        // For e = 2 the value is 3140: f is 3, so "3.1" and "K" are picked and the text is 3.1K.
        const std::string text314 = std::string(digits314[f % 3]) + suffixes[f / 3];
        EXPECT_EQ(BigMath::FromLog10(std::log10(31.4) + e).ToString(), text314) << "31.4e" << e;
    }
}

class NumberCultureTest : public ::testing::Test {
protected:
    // The separator is static, so a comma left behind would change the text that later tests in
    // this process expect.
    void TearDown() override { Number::SetDecimalSeparator("."); }
};

TEST_F(NumberCultureTest, DecimalSeparatorComesFromTheCulture) {
    EXPECT_EQ(Number::DecimalSeparator(), ".");
    Number::SetDecimalSeparator(",");
    EXPECT_EQ(Number(1234).ToString(), "1,2K");
    EXPECT_EQ((Number(1000) / 3.0f).ToString(), "333,3");
    // Without a decimal there is no separator either.
    EXPECT_EQ(Number(5).ToString(), "5");
}

// The user's locale as the environment names it, for one test.
class LocaleEnvironment {
public:
    // Remembers the four variables and clears them, so the test starts with no locale named,
    // whatever the machine has set.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // nullopt keeps "not set" apart from "set to nothing", which the destructor restores
            // differently. The text is copied because getenv's pointer need not outlive the
            // unsetenv that follows.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    // Also runs when a failed ASSERT or a skip leaves the test early.
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    // LC_ALL, LC_NUMERIC and LANG can each name the numeric locale; LOCPATH tells glibc where else
    // to look for compiled ones. Set() takes other names too, but only these four are put back.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST(NumberLocaleTest, TheSeparatorComesFromTheUsersNumericLocale) {
    LocaleEnvironment environment;
    EXPECT_EQ(Number::LocaleDecimalSeparator(), ".") << "no locale named";
    LocaleEnvironment::Set("LC_ALL", "C");
    EXPECT_EQ(Number::LocaleDecimalSeparator(), ".");
    LocaleEnvironment::Set("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(Number::LocaleDecimalSeparator(), ".") << "a locale this machine does not know";

    // A locale whose numbers use a comma, compiled for this test alone.
    const testing::ScratchDir scratch("locale");
    const std::filesystem::path& folder = scratch.Path();
    {
        // The inner block closes the stream, so the source is complete on disk before localedef
        // reads it.
        std::ofstream source(folder / "comma.src");
        source << "comment_char %\nescape_char /\nLC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                  "grouping 3\nEND LC_NUMERIC\n";
    }
    // -c writes the locale in spite of warnings, and an output name containing a slash makes
    // localedef write to that folder, not to the system's locales.
    const std::string build = "localedef -c -i " + (folder / "comma.src").string() + " -f ANSI_X3.4-1968 " +
                              (folder / "xx_COMMA").string() + " >/dev/null 2>&1";
    // localedef warns (and exits non-zero) about the categories left out.
    [[maybe_unused]] const int status = std::system(build.c_str());
    // Success is judged by the compiled file, since the exit status is non-zero even when the
    // numeric part was built.
    const bool built = std::filesystem::exists(folder / "xx_COMMA" / "LC_NUMERIC");
    if (built) {
        LocaleEnvironment::Set("LOCPATH", folder.string());
        ::unsetenv("LC_ALL");
        // LC_ALL still named the unknown locale and outranks LC_NUMERIC, so it had to be unset
        // first. LC_NUMERIC in turn goes before LANG is tried.
        LocaleEnvironment::Set("LC_NUMERIC", "xx_COMMA");
        EXPECT_EQ(Number::LocaleDecimalSeparator(), ",") << "LC_NUMERIC names it";
        ::unsetenv("LC_NUMERIC");
        LocaleEnvironment::Set("LANG", "xx_COMMA");
        EXPECT_EQ(Number::LocaleDecimalSeparator(), ",") << "LANG names it";
        LocaleEnvironment::Set("LC_ALL", "C");
        EXPECT_EQ(Number::LocaleDecimalSeparator(), ".") << "LC_ALL overrides LANG";
    }
    // The checks that need no comma locale have run by now; only the rest is given up on a machine
    // where localedef cannot build one.
    if (!built) GTEST_SKIP() << "localedef could not build a comma locale";
}

TEST(NumberTest, ToFloat) {
    // 10^39 is beyond the largest float, about 3.4 x 10^38.
    EXPECT_EQ(Number::Raw(1.0f, 39).ToFloat(), kInf);
    // A power below 0 counts as 0 here: the result is 5, not 0.005.
    EXPECT_EQ(Number::Raw(5.0f, -3).ToFloat(), 5.0f);
    // Zero stays zero at the highest power; multiplying it by an overflowed power of ten would
    // give NaN.
    EXPECT_EQ(Number::Raw(0.0f, kIntMax).ToFloat(), 0.0f);
    EXPECT_EQ(Number(250.0f, 4).ToFloat(), 2500000.0f);
}

}  // namespace
}  // namespace stratum
