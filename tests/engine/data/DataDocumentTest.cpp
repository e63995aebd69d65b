// The designer data reader: typed reads with their rules, field paths in
// errors, and every kind of bad input turned into one error instead of a throw.
#include "engine/data/DataDocument.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::DataDocument;
using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// Feeds JSON text to DataDocument::Parse, or a file to Load, then checks what typed reads through
// DataNode return and which errors the document has gathered. A failed read does not throw: it
// records a field path and a rule in the document the node came from, so the tests read first and
// ask Failed, Error or Errors afterwards. The table of these rows pairs one JSON text with one
// read and its expected error, and the later tests cover several errors in one document, repeated
// keys, malformed text and loading from disk.
struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(const DataNode&)> read;
    const char* field;  // expected error field; nullptr when the read must succeed
    const char* rule;
};

TEST(DataDocumentTest, TypedReadsCheckTypeAndRange) {
    // The integer rows probe the edges of int: 2147483648 is one past its maximum.
    // 18446744073709551615 is 2^64 - 1, which would become -1 if squeezed into a signed 64-bit
    // value and then pass the range check, so the row insists on the upper-bound rule. Likewise
    // 1e39 is a fine double but lies above the largest float, about 3.4e38.
    const std::vector<ReadCase> cases = {
        {"int ok", R"({"v": 7})", [](const DataNode& n) { EXPECT_EQ(n.GetInt("v", IntRange::AtLeast(7)), 7); },
         nullptr, nullptr},
        {"int below", R"({"v": 0})", [](const DataNode& n) { n.GetInt("v", IntRange::AtLeast(1)); }, "v",
         "must be at least 1"},
        {"int above", R"({"v": 6})", [](const DataNode& n) { n.GetInt("v", IntRange::Between(0, 5)); }, "v",
         "must be at most 5"},
        {"int beyond 32 bits", R"({"v": 2147483648})", [](const DataNode& n) { n.GetInt("v"); }, "v",
         "must be at most 2147483647"},
        {"int beyond 64 bits", R"({"v": 18446744073709551615})", [](const DataNode& n) { n.GetInt("v"); }, "v",
         "must be at most 2147483647"},
        {"int below 32 bits", R"({"v": -2147483649})", [](const DataNode& n) { n.GetInt("v"); }, "v",
         "must be at least -2147483648"},
        {"int given a fraction", R"({"v": 2.5})", [](const DataNode& n) { n.GetInt("v"); }, "v",
         "must be a whole number"},
        {"int given a string", R"({"v": "3"})", [](const DataNode& n) { n.GetInt("v"); }, "v",
         "must be a whole number"},
        {"int missing", R"({"w": 3})", [](const DataNode& n) { n.GetInt("v"); }, "v", "is required"},
        {"float from an integer", R"({"v": 3})",
         [](const DataNode& n) { EXPECT_FLOAT_EQ(n.GetFloat("v"), 3.0f); }, nullptr, nullptr},
        {"float beyond single precision", R"({"v": 1e39})", [](const DataNode& n) { n.GetFloat("v"); }, "v",
         "must fit a single-precision float"},
        {"float not above", R"({"v": 0})", [](const DataNode& n) { n.GetFloat("v", FloatRange::Above(0)); }, "v",
         "must be greater than 0"},
        {"float below", R"({"v": -0.5})", [](const DataNode& n) { n.GetFloat("v", FloatRange::AtLeast(0)); },
         "v", "must be at least 0"},
        {"bool given 1", R"({"v": 1})", [](const DataNode& n) { n.GetBool("v"); }, "v", "must be true or false"},
        {"optional left out", R"({})",
         [](const DataNode& n) {
             // None of the three keys exists in the empty object, so each call returns its
             // fallback, and the row's null field demands that no error is recorded.
             EXPECT_EQ(n.GetIntOr("v", 4), 4);
             EXPECT_FLOAT_EQ(n.GetFloatOr("f", 0.1f), 0.1f);
             EXPECT_TRUE(n.GetBoolOr("b", true));
         },
         nullptr, nullptr},
        {"optional present is still checked", R"({"v": -1})",
         [](const DataNode& n) { n.GetIntOr("v", 4, IntRange::AtLeast(0)); }, "v", "must be at least 0"},
        {"colour too short", R"({"c": "#12345"})", [](const DataNode& n) { n.GetColor("c"); }, "c",
         "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"colour without hash", R"({"c": "1234567"})", [](const DataNode& n) { n.GetColor("c"); }, "c",
         "must be a colour"},
        {"colour not hex", R"({"c": "#12G456"})", [](const DataNode& n) { n.GetColor("c"); }, "c",
         "must be a colour"},
        {"point of three", R"({"p": [1, 2, 3]})", [](const DataNode& n) { n.GetPoint("p"); }, "p",
         "must be a point [x, z] of two whole numbers"},
        {"point of fractions", R"({"p": [1.5, 2]})", [](const DataNode& n) { n.GetPoint("p"); }, "p",
         "must be a point [x, z]"},
        {"cell of two", R"({"p": [1, 2]})", [](const DataNode& n) { n.GetCell("p"); }, "p",
         "must be a cell [x, y, z] of three whole numbers"},
        {"vec3 with a string", R"({"p": [1, "2", 3]})", [](const DataNode& n) { n.GetVec3("p"); }, "p",
         "must be [x, y, z]: three finite numbers"},
        {"array too short", R"({"a": []})", [](const DataNode& n) { n.GetArray("a", 1); }, "a",
         "must not be empty"},
        {"array given an object", R"({"a": {}})", [](const DataNode& n) { n.GetArray("a"); }, "a",
         "must be an array"},
        {"nested path", R"({"a": [{"b": [1, {"c": "x"}]}]})",
         [](const DataNode& n) { n.GetArray("a")[0].GetArray("b")[1].GetInt("c"); }, "a[0].b[1].c",
         "must be a whole number"},
        {"unknown field", R"({"height": 1, "hieght": 2})",
         [](const DataNode& n) { n.ExpectObject({"height"}); }, "hieght", "is not a known field"},
        {"field of a non-object", R"({"a": 3})", [](const DataNode& n) { n.Field("a").GetInt("b"); }, "a",
         "must be an object"},
        {"root not an object", R"([1, 2])", [](const DataNode& n) { n.GetInt("v"); }, "", "must be an object"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each row keeps one row's error from showing up in the next.
        const DataDocument document = DataDocument::Parse(c.json, "fixture.json");
        // Must run before the checks below, since the error comes into being only when the field
        // is read.
        c.read(document.Root());
        if (c.field == nullptr) {
            // The streamed message is evaluated only when the expectation fails, so Error() is not
            // asked of a document that has no error.
            EXPECT_FALSE(document.Failed()) << document.Error().Message();
            // A row that succeeds has a null field and rule, which the comparisons below could not
            // take.
            continue;
        }
        ASSERT_TRUE(document.Failed());
        EXPECT_EQ(document.Error().file, "fixture.json");
        EXPECT_EQ(document.Error().field, c.field);
        // A substring match, so a row may give just the start of a long rule, as "must be a
        // colour" does.
        EXPECT_NE(document.Error().rule.find(c.rule), std::string::npos) << document.Error().rule;
    }
}

TEST(DataDocumentTest, ColoursReadAsUnitComponents) {
    const DataDocument document = DataDocument::Parse(R"({"a": "#FF8000", "b": "#00ff0080"})", "c.json");
    const engine::Color a = document.Root().GetColor("a");
    const engine::Color b = document.Root().GetColor("b");
    ASSERT_FALSE(document.Failed());
    // Each pair of hex digits is divided by 255: FF gives 1, 80 is 128 and gives 128/255, 00 gives
    // 0. With only three pairs the alpha is 1.
    EXPECT_EQ(a, (engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // Lower-case digits work too, and the fourth pair, 80, is the alpha.
    EXPECT_EQ(b, (engine::Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}));
}

// Nine problems are raised and five are kept, in the order they were raised: a, b, d.e, g[1] and
// bb. The other four touch a field that has already failed, lie inside one or contain one.
TEST(DataDocumentTest, EveryIndependentProblemIsKeptInOrderAndFailedFieldsReadNeutral) {
    const DataDocument document =
        DataDocument::Parse(R"({"a": "x", "b": 0, "c": 5, "d": {"e": "y", "f": 2}, "g": [1, "z", 3]})", "f.json");
    const DataNode root = document.Root();
    root.GetInt("a");
    root.GetInt("b", IntRange::AtLeast(1));
    // A field that reads well still reads its value after other problems.
    EXPECT_EQ(root.GetInt("c"), 5);
    EXPECT_FALSE(root.Field("c").Failed());
    const DataNode d = root.Field("d");
    d.GetInt("e");
    EXPECT_EQ(d.GetInt("f"), 2);
    const std::vector<DataNode> g = root.GetArray("g");
    ASSERT_EQ(g.size(), 3u);
    // Elements 0 and 2 read well as 1 and 3, so only the string adds an error, under the path
    // g[1].
    for (const DataNode& element : g) element.AsInt();
    // Consequences are dropped: again at a failed field, inside it, or around it.
    root.Field("a").Fail("another rule");
    // Dropped because d.e, inside d, has already failed.
    d.Fail("a rule across d's fields");
    // Here e holds a string, yet stepping further down still gives a node. Its path, d.e.deeper,
    // lies under the failed d.e, so this is dropped too.
    d.Field("e").Field("deeper").Fail("inside a failed field");
    // Reading a failed field again gives the neutral 0 and adds no second error.
    EXPECT_EQ(root.GetInt("a"), 0);
    // A node counts as failed when something inside it failed, so d.e marks both d and the root,
    // while its sibling d.f is untouched.
    EXPECT_TRUE(d.Failed());
    EXPECT_FALSE(d.Field("f").Failed());
    EXPECT_TRUE(root.Failed());
    // A name that only starts like a failed field is a field of its own.
    root.Field("bb").Fail("its own rule");

    ASSERT_TRUE(document.Failed());
    std::vector<std::string> messages;
    for (const engine::DataError& error : document.Errors()) messages.push_back(error.Message());
    EXPECT_EQ(messages, (std::vector<std::string>{"f.json: a: must be a whole number", "f.json: b: must be at least 1",
                                                  "f.json: d.e: must be a whole number",
                                                  "f.json: g[1]: must be a whole number", "f.json: bb: its own rule"}));
    EXPECT_EQ(document.Error().Message(), messages.front());
}

// The text ends after a comma, so parsing fails with an error whose field is empty, meaning the
// root. Every other field lies inside the root, so both later problems count as consequences and
// are dropped.
TEST(DataDocumentTest, AProblemWithTheWholeFileIsTheOnlyOne) {
    const DataDocument document = DataDocument::Parse("{\"a\": 1,", "w.json");
    document.Root().GetInt("a");
    document.Root().Field("b").Fail("a later rule");
    ASSERT_EQ(document.Errors().size(), 1u);
    EXPECT_EQ(document.Error().field, "");
}

TEST(DataDocumentTest, EveryUnknownKeyIsNamed) {
    const DataDocument document = DataDocument::Parse(R"({"hieght": 1, "size": 2, "colour": 3})", "k.json");
    // The check goes through all the keys instead of stopping at the first unknown one. The errors
    // follow the order of the text: sorted by name, "colour" would come before "hieght".
    EXPECT_FALSE(document.Root().ExpectObject({"size"}));
    ASSERT_EQ(document.Errors().size(), 2u);
    EXPECT_EQ(document.Errors()[0].field, "hieght");
    EXPECT_EQ(document.Errors()[1].field, "colour");
}

// The paths must keep count across nested values. In the last row the inner arrays at p[0] and
// p[1] have indices of their own, and p[2] is right only if the outer count resumes after each of
// them closes.
TEST(DataDocumentTest, RepeatedKeyIsNamedByItsPath) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"a": 1, "a": 2})", "a"},
        {R"({"list": [{"x": 1}, {"x": 1, "y": 2, "x": 3}]})", "list[1].x"},
        {R"({"p": [[1, 2], [3, {"k": 1}], {"q": {"r": 1, "r": 2}}]})", "p[2].q.r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const DataDocument document = DataDocument::Parse(c.json, "d.json");
        ASSERT_TRUE(document.Failed());
        EXPECT_EQ(document.Error().field, c.field);
        EXPECT_EQ(document.Error().rule, "must not appear twice");
    }
    // Equal keys in different objects are fine.
    EXPECT_FALSE(DataDocument::Parse(R"({"a": {"x": 1}, "b": {"x": 1}, "c": [{"x": 1}, {"x": 2}]})", "d.json")
                     .Failed());
}

TEST(DataDocumentTest, MalformedTextGivesPosition) {
    const struct {
        const char* text;
        const char* position;
    } cases[] = {
        {"{\n  \"a\": 1,\n}", "at line 3, column 1"},
        {"", "at line 1, column 1"},
        {"{\"a\": 1} trailing", "at line 1, column 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DataDocument document = DataDocument::Parse(c.text, "m.json");
        ASSERT_TRUE(document.Failed());
        EXPECT_EQ(document.Error().field, "");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with check that leaves the rest of the rule open.
        EXPECT_EQ(document.Error().rule.rfind("malformed JSON " + std::string(c.position), 0), 0u)
            << document.Error().rule;
        // Reading a failed document changes nothing and does not throw.
        document.Root().GetArray("a");
        EXPECT_EQ(document.Error().field, "");
    }
}

TEST(DataDocumentTest, LoadReportsUnreadableFiles) {
    const stratum::testing::ScratchDir scratch("data");
    const std::filesystem::path& dir = scratch.Path();
    // The folder bears a .json name, so it is refused for what it is, not for its extension.
    std::filesystem::create_directories(dir / "folder.json");
    {
        std::ofstream(dir / "ok.json") << R"({"v": 3})";
    }

    const DataDocument missing = DataDocument::Load(dir / "missing.json");
    ASSERT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Error().Message(), (dir / "missing.json").generic_string() + ": file not found");

    const DataDocument folder = DataDocument::Load(dir / "folder.json");
    ASSERT_TRUE(folder.Failed());
    EXPECT_EQ(folder.Error().rule, "is not a regular file");

    // Not const, so that std::move below can really move from it.
    DataDocument ok = DataDocument::Load(dir / "ok.json");
    ASSERT_FALSE(ok.Failed());
    const DataNode root = ok.Root();
    // Nodes survive a move of their document.
    const DataDocument moved = std::move(ok);
    // This node was taken from ok before the move, so reading 3 here shows it does not rely on ok
    // still holding the data.
    EXPECT_EQ(root.GetInt("v"), 3);
    EXPECT_FALSE(moved.Failed());
}

}  // namespace
