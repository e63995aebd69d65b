// The UI atlas: every sprite the screens name is drawn in its own region, the
// fonts are baked for the alphabets the game shows, and UTF-8 decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiTestSupport.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using uitest::FontsInstalled;
using uitest::SharedAtlas;

struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox PixelsOf(const UiAtlas& atlas, const SpriteRegion& s) {
    const UiTexture& t = atlas.Texture();
    return {static_cast<int>(s.uvMin.x * static_cast<float>(t.width) + 0.5f),
            static_cast<int>(s.uvMin.y * static_cast<float>(t.height) + 0.5f),
            static_cast<int>(s.uvMax.x * static_cast<float>(t.width) + 0.5f),
            static_cast<int>(s.uvMax.y * static_cast<float>(t.height) + 0.5f)};
}

TEST(UiAtlasTest, EveryNamedSpriteIsDrawnInItsOwnRegion) {
    const UiAtlas& atlas = SharedAtlas();
    const UiTexture& texture = atlas.Texture();
    ASSERT_EQ(texture.rgba.size(), static_cast<size_t>(texture.width) * texture.height * 4);
    for (const char* name : {"white", "panel", "button", "shadow", "outline", "pill", "circle", "ring", "coin",
                             "crystal", "lightning", "clock", "bomb", "gift", "gear", "hand", "pickaxe", "worker",
                             "speed", "profit", "ad", "plus", "close", "star", "lock", "gallery", "roulette",
                             "arrowUp", "check", "heart", "burst"})
        EXPECT_NE(atlas.Sprite(name), nullptr) << name;
    EXPECT_EQ(atlas.Sprite("no such sprite"), nullptr);

    const std::vector<std::string> names = atlas.SpriteNames();
    std::vector<PixelBox> boxes;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SpriteRegion& s = *atlas.Sprite(name);
        const PixelBox b = PixelsOf(atlas, s);
        ASSERT_GE(b.x0, 0);
        ASSERT_GE(b.y0, 0);
        ASSERT_LE(b.x1, texture.width);
        ASSERT_LE(b.y1, texture.height);
        EXPECT_EQ(b.x1 - b.x0, static_cast<int>(s.size.x));
        EXPECT_EQ(b.y1 - b.y0, static_cast<int>(s.size.y));
        // Slices leave a middle to stretch.
        EXPECT_LT(s.border.x + s.border.z, s.size.x);
        EXPECT_LT(s.border.y + s.border.w, s.size.y);
        int painted = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                painted += texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4 + 3] > 32;
        EXPECT_GT(painted, (b.x1 - b.x0) * (b.y1 - b.y0) / 20);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PixelBox& o = boxes[i];
            const bool overlap = b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1;
            EXPECT_FALSE(overlap) << "overlaps " << names[i];
        }
        boxes.push_back(b);
    }
}

TEST(UiAtlasTest, NextCodepointDecodesOneToFourByteSequences) {
    struct Case {
        std::string_view bytes;
        uint32_t codepoint;
    };
    const Case cases[] = {
        {"A", 0x41},
        {"\xC3\xA9", 0xE9},               // é
        {"\xD0\x94", 0x414},              // Д
        {"\xE2\x80\xA6", 0x2026},         // …
        {"\xE2\x82\xAC", 0x20AC},         // €
        {"\xF0\x9F\x98\x80", 0x1F600},    // an emoji, outside the atlas
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepoint);
        size_t i = 0;
        EXPECT_EQ(NextCodepoint(c.bytes, i), c.codepoint);
        EXPECT_EQ(i, c.bytes.size());
    }

    const std::string_view mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    std::vector<uint32_t> decoded;
    std::vector<size_t> ends;
    for (size_t i = 0; i < mixed.size();) {
        decoded.push_back(NextCodepoint(mixed, i));
        ends.push_back(i);
    }
    EXPECT_EQ(decoded, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 'z'}));
    EXPECT_EQ(ends, (std::vector<size_t>{1, 3, 6, 10, 11}));

    // A sequence cut short at the end never reads past it.
    const std::string cut = "\xE2\x82";
    size_t i = 0;
    NextCodepoint(std::string_view(cut.data(), cut.size()), i);
    EXPECT_EQ(i, 2u);
}

TEST(UiAtlasTest, FontsCoverTheGamesAlphabets) {
    if (!FontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed (" << uitest::kRegularFont << ")";
    const UiAtlas& atlas = SharedAtlas();
    ASSERT_TRUE(atlas.HasFonts());
    for (bool bold : {false, true})
        for (uint32_t cp : {uint32_t{'A'}, uint32_t{'7'}, uint32_t{0xE9}, uint32_t{0x416}, uint32_t{0x2026}}) {
            SCOPED_TRACE(testing::Message() << cp << (bold ? " bold" : ""));
            const Glyph* g = atlas.GetGlyph(cp, bold);
            ASSERT_NE(g, nullptr);
            EXPECT_GT(g->size.x, 0);
            EXPECT_GT(g->size.y, 0);
            EXPECT_GT(g->advance, 0);
            EXPECT_LT(g->uvMin.x, g->uvMax.x);
            EXPECT_LT(g->uvMin.y, g->uvMax.y);
            EXPECT_GE(g->uvMin.y, 0.5f);  // fonts live below the sprites
        }
    // A character outside the atlas shows as '?', never as nothing.
    EXPECT_EQ(atlas.GetGlyph(0x1F600, false), atlas.GetGlyph('?', false));
    EXPECT_NE(atlas.GetGlyph('W', true)->uvMin, atlas.GetGlyph('W', false)->uvMin);

    const float at64 = atlas.MeasureLine("Stratum", 64, false);
    EXPECT_GT(at64, 64.0f * 3);
    EXPECT_FLOAT_EQ(atlas.MeasureLine("Stratum", 32, false), at64 / 2);
    EXPECT_GT(atlas.MeasureLine("Stratum", 64, true), at64);
    EXPECT_GT(atlas.LineHeight(), atlas.Ascent());
}

TEST(UiAtlasTest, AFileThatIsNotAFontIsRefused) {
    std::vector<std::pair<const char*, std::string>> files = {
        {"text", "version git-lfs pointer v1\noid sha256:0\nsize 757076\n"},
        {"a font header with tables past the end", std::string("\x00\x01\x00\x00\x00\x40", 6) + std::string(40, '\xff')},
    };
    if (FontsInstalled()) {
        std::ifstream in(uitest::kRegularFont, std::ios::binary);
        std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.emplace_back("a font cut short", font.substr(0, font.size() / 3));
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = ::testing::TempDir() + "/stratum_not_a_font.ttf";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        UiAtlas atlas;
        EXPECT_FALSE(atlas.Build(path, path));
        EXPECT_FALSE(atlas.HasFonts());
        EXPECT_EQ(atlas.GetGlyph('A', false), nullptr);
        EXPECT_NE(atlas.Sprite("coin"), nullptr);
        std::remove(path.c_str());
    }
}

TEST(UiAtlasTest, WithoutFontFilesSpritesStillBuild) {
    UiAtlas atlas;
    EXPECT_FALSE(atlas.Build("/nonexistent/regular.ttf", "/nonexistent/bold.ttf"));
    EXPECT_FALSE(atlas.HasFonts());
    EXPECT_EQ(atlas.GetGlyph('A', false), nullptr);
    EXPECT_EQ(atlas.MeasureLine("Stratum", 64, false), 0.0f);
    EXPECT_NE(atlas.Sprite("panel"), nullptr);
    EXPECT_EQ(atlas.SpriteNames(), SharedAtlas().SpriteNames());
}

// The cache in the data folder: a second start reads the same atlas back; a
// font that changed, or a damaged file, builds it again.
class UiAtlasCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed (" << uitest::kRegularFont << ")";
        // Copies, so a test may change a font.
        regular_ = (dir_ / "regular.ttf").string();
        bold_ = (dir_ / "bold.ttf").string();
        std::filesystem::copy_file(uitest::kRegularFont, regular_);
        std::filesystem::copy_file(uitest::kBoldFont, bold_);
        cache_ = dir_ / "cache" / "ui-atlas.bin";
    }

    static void ExpectSame(const UiAtlas& a, const UiAtlas& b) {
        EXPECT_TRUE(a.Texture().rgba == b.Texture().rgba) << "the pixels differ";
        EXPECT_EQ(a.SpriteNames(), b.SpriteNames());
        for (const std::string& name : a.SpriteNames()) {
            EXPECT_EQ(a.Sprite(name)->uvMin, b.Sprite(name)->uvMin) << name;
            EXPECT_EQ(a.Sprite(name)->border, b.Sprite(name)->border) << name;
        }
        for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0x416}, uint32_t{0x2026}})
            for (bool bold : {false, true}) {
                EXPECT_EQ(a.GetGlyph(cp, bold)->uvMin, b.GetGlyph(cp, bold)->uvMin) << cp;
                EXPECT_EQ(a.GetGlyph(cp, bold)->advance, b.GetGlyph(cp, bold)->advance) << cp;
            }
        EXPECT_EQ(a.Ascent(), b.Ascent());
        EXPECT_EQ(a.LineHeight(), b.LineHeight());
        EXPECT_EQ(a.HasFonts(), b.HasFonts());
        EXPECT_EQ(a.WhiteUv(), b.WhiteUv());
    }

    stratum::testing::ScratchDir scratch_{"atlas-cache"};
    const std::filesystem::path& dir_ = scratch_.Path();
    std::filesystem::path cache_;
    std::string regular_, bold_;
};

TEST_F(UiAtlasCacheTest, ASecondStartReadsTheSameAtlasBack) {
    UiAtlas first;
    ASSERT_TRUE(first.BuildCached(cache_, regular_, bold_));
    EXPECT_FALSE(first.FromCache());
    ASSERT_TRUE(std::filesystem::exists(cache_));
    UiAtlas second;
    ASSERT_TRUE(second.BuildCached(cache_, regular_, bold_));
    EXPECT_TRUE(second.FromCache());
    ExpectSame(first, second);
    EXPECT_GT(second.Texture().revision, 0u);
}

TEST_F(UiAtlasCacheTest, AChangedFontBuildsAgainAndReplacesTheCache) {
    UiAtlas made;
    ASSERT_TRUE(made.BuildCached(cache_, regular_, bold_));
    const uint64_t key = UiAtlas::CacheKey(regular_, bold_);
    EXPECT_NE(key, 0u);

    // The bold font swapped for the regular one: another key, another atlas.
    std::filesystem::copy_file(regular_, bold_, std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(UiAtlas::CacheKey(regular_, bold_), key);
    UiAtlas stale;
    ASSERT_TRUE(stale.BuildCached(cache_, regular_, bold_));
    EXPECT_FALSE(stale.FromCache());
    EXPECT_FALSE(stale.Texture().rgba == made.Texture().rgba) << "the bold glyphs should have changed";
    UiAtlas next;
    ASSERT_TRUE(next.BuildCached(cache_, regular_, bold_));
    EXPECT_TRUE(next.FromCache());
    ExpectSame(stale, next);
}

// Any damage (a flipped bit in the pixels, the tables or the checksum, a
// file cut short or grown) builds the atlas again, which is then written
// whole.
TEST_F(UiAtlasCacheTest, ADamagedCacheIsNeverTrusted) {
    UiAtlas made;
    ASSERT_TRUE(made.BuildCached(cache_, regular_, bold_));
    std::vector<char> good;
    {
        std::ifstream in(cache_, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 16u * 1024 * 1024);
    const size_t n = good.size();
    const auto flip = [](size_t at, unsigned char bit) {
        return [at, bit](std::vector<char>& b) { b[at] = static_cast<char>(b[at] ^ bit); };
    };
    struct Damage {
        const char* what;
        std::function<void(std::vector<char>&)> apply;
    };
    const Damage damages[] = {
        {"a pixel's bit", flip(24 + 1000 * 2048 * 4 + 517, 0x10)},
        {"a glyph's metrics", flip(n - 16 - 40, 0x80)},
        {"the checksum", flip(n - 12, 0x04)},
        {"the closing mark", flip(n - 1, 0x20)},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"a byte more", [](std::vector<char>& b) { b.insert(b.end() - 16, 'x'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<char> bytes = good;
        d.apply(bytes);
        std::ofstream(cache_, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        UiAtlas read;
        ASSERT_TRUE(read.BuildCached(cache_, regular_, bold_));
        EXPECT_FALSE(read.FromCache());
        EXPECT_TRUE(read.Texture().rgba == made.Texture().rgba);
        EXPECT_EQ(std::filesystem::file_size(cache_), n) << "written whole again";
        UiAtlas again;
        ASSERT_TRUE(again.BuildCached(cache_, regular_, bold_));
        EXPECT_TRUE(again.FromCache());
    }
}

TEST_F(UiAtlasCacheTest, ACacheThatCannotBeWrittenStillGivesTheAtlas) {
    // A file where the cache's folder should be.
    std::ofstream(dir_ / "blocked") << "x";
    UiAtlas atlas;
    EXPECT_TRUE(atlas.BuildCached(dir_ / "blocked" / "ui-atlas.bin", regular_, bold_));
    EXPECT_FALSE(atlas.FromCache());
    EXPECT_TRUE(atlas.HasFonts());
    EXPECT_NE(atlas.Sprite("coin"), nullptr);
}

}  // namespace
}  // namespace engine
