// Nesting and integer-size limits on JSON the game reads, and designer data
// nested past them refused with one clear error instead of a crash.
#include "engine/data/JsonShape.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataDocument.h"

namespace {

using engine::JsonShape;

// Checks that JsonShape::Of spots excessive nesting and integers beyond 64 bits in raw text, and
// that DataDocument::Parse answers over-deep data and an over-large number with an error. Deep
// builds that many nested arrays, well formed for a depth of one or more.
std::string Deep(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// MaxDepth itself passes and one more fails. Brackets inside a string do not count, even after an
// escaped quote, and the row of 70000 open brackets is judged though it never closes them. The
// integer limits are 2^64 - 1 and -2^63: one step past either is huge. Size goes by value, not
// digits, so leading zeros are harmless, and a fraction or exponent exempts a number.
TEST(JsonShapeTest, CountsNestingOutsideStringsOnly) {
    struct Case {
        std::string text;
        bool tooDeep;
        bool huge;
    };
    const Case cases[] = {
        {Deep(JsonShape::MaxDepth), false, false},
        {Deep(JsonShape::MaxDepth + 1), true, false},
        {"[\"" + std::string(1000, '[') + "\"]", false, false},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", false, false},
        {"{\"a\":" + std::string(70000, '[') , true, false},
        {"[18446744073709551615, -9223372036854775808]", false, false},
        {"[18446744073709551616]", false, true},
        {"[-9223372036854775809]", false, true},
        {"[000000000000000000000001]", false, false},
        {"[1e400, 123456789012345678901234.5]", false, false},
        {"[\"123456789012345678901234567890\"]", false, false},
    };
    for (const Case& c : cases) {
        const JsonShape shape = JsonShape::Of(c.text);
        EXPECT_EQ(shape.TooDeep(), c.tooDeep) << c.text.substr(0, 60);
        EXPECT_EQ(shape.HugeInteger(), c.huge) << c.text.substr(0, 60);
    }
}

TEST(JsonShapeTest, DeeplyNestedDesignerDataIsOneError) {
    for (const int depth : {JsonShape::MaxDepth + 1, 70000}) {
        const engine::DataDocument document =
            engine::DataDocument::Parse("{\"layers\":" + Deep(depth) + "}", "levels/deep.json");
        ASSERT_TRUE(document.Failed()) << depth;
        EXPECT_NE(document.Error().Message().find("levels/deep.json"), std::string::npos);
        EXPECT_NE(document.Error().Message().find("deeper than"), std::string::npos) << document.Error().Message();
    }
    // The object adds a level of its own, so this is 21 deep and still accepted.
    EXPECT_FALSE(engine::DataDocument::Parse("{\"a\":" + Deep(20) + "}", "ok.json").Failed());
}

// The largest double is about 1.8e308. JsonShape does not flag 1e400, as the table above shows, so
// its integer check is not what refuses this.
TEST(JsonShapeTest, NumbersNoDoubleHoldsAreOneError) {
    const engine::DataDocument document = engine::DataDocument::Parse(R"({"v": 1e400})", "game.json");
    ASSERT_TRUE(document.Failed());
    EXPECT_NE(document.Error().Message().find("game.json"), std::string::npos);
}

}  // namespace
