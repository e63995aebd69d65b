// The UI atlas: every sprite the screens name is drawn in its own region, the
// fonts are baked for the alphabets the game shows, and UTF-8 decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiTestSupport.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using uitest::ExpectEachSpriteInItsOwnRegion;
using uitest::FixtureSprites;
using uitest::FontsInstalled;
using uitest::SharedAtlas;

TEST(UiAtlasTest, BakesExactlyTheSpritesItIsGivenEachInItsOwnRegion) {
    const UiAtlas& atlas = SharedAtlas();
    EXPECT_EQ(atlas.SpriteNames(), (std::vector<std::string>{"button", "dot", "panel", "pill", "white"}));
    EXPECT_EQ(atlas.Sprite("no such sprite"), nullptr);
    EXPECT_FLOAT_EQ(atlas.Sprite("panel")->border.x, 0.34f * atlas.Sprite("panel")->size.x);
    EXPECT_EQ(atlas.Sprite("dot")->border, glm::vec4(0.0f));
    ExpectEachSpriteInItsOwnRegion(atlas);

    // Without a sheet: the white block alone.
    UiAtlas bare;
    bare.Build("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    EXPECT_EQ(bare.SpriteNames(), std::vector<std::string>{"white"});
}

// More sprites than the sprite half holds: those that fit are kept, the rest
// left out with an error, and the glyph half is never painted over.
TEST(UiAtlasTest, ASheetTooLargeKeepsWhatFits) {
    SpriteSheet sheet;
    for (int i = 0; i < 100; ++i)
        sheet.sprites.push_back({"s" + std::to_string(i), 0.0f, [](SpritePainter& p) {
                                     p.Fill([](glm::vec2) { return -1.0f; }, Color{1, 1, 1, 1});
                                 }});
    std::vector<std::string> errors;
    Log::SetCapture([&errors](LogLevel level, std::string_view, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    UiAtlas atlas(sheet);
    atlas.Build("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    Log::SetCapture({});
    ASSERT_NE(atlas.Sprite("s0"), nullptr);
    int kept = 0;
    while (atlas.Sprite("s" + std::to_string(kept))) ++kept;
    EXPECT_GT(kept, 52) << "the game's own sheet must fit";
    EXPECT_LT(kept, 100);
    EXPECT_EQ(atlas.SpriteNames().size(), static_cast<size_t>(kept) + 1);
    for (const std::string& name : atlas.SpriteNames()) EXPECT_LE(atlas.Sprite(name)->uvMax.y, 0.5f) << name;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"s" + std::to_string(kept) + "\""), std::string::npos) << errors[0];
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
        // The index must move past the whole sequence, not just its first byte.
        EXPECT_EQ(i, c.bytes.size());
    }

    const std::string_view mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    std::vector<uint32_t> decoded;
    std::vector<size_t> ends;
    // The loop has no step of its own: NextCodepoint advances i. The sequences take 1, 2, 3, 4 and
    // 1 bytes, which gives the ends 1, 3, 6, 10 and 11.
    for (size_t i = 0; i < mixed.size();) {
        decoded.push_back(NextCodepoint(mixed, i));
        ends.push_back(i);
    }
    EXPECT_EQ(decoded, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 'z'}));
    EXPECT_EQ(ends, (std::vector<size_t>{1, 3, 6, 10, 11}));

    // A sequence cut short at the end never reads past it.
    const std::string cut = "\xE2\x82";
    // These are two of the three bytes of the euro sign. Only the final index is checked, not the
    // value returned.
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
    // Regular and bold have separate places in the texture, so a mix-up of the two fonts shows
    // here.
    EXPECT_NE(atlas.GetGlyph('W', true)->uvMin, atlas.GetGlyph('W', false)->uvMin);

    const float at64 = atlas.MeasureLine("Stratum", 64, false);
    EXPECT_GT(at64, 64.0f * 3);
    // Width is proportional to font size, so half the size gives half the width.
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
        UiAtlas atlas(FixtureSprites());
        EXPECT_FALSE(atlas.Build(path, path));
        EXPECT_FALSE(atlas.HasFonts());
        EXPECT_EQ(atlas.GetGlyph('A', false), nullptr);
        EXPECT_NE(atlas.Sprite("dot"), nullptr);
        std::remove(path.c_str());
    }
}

TEST(UiAtlasTest, WithoutFontFilesSpritesStillBuild) {
    UiAtlas atlas(FixtureSprites());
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
    UiAtlas first(FixtureSprites());
    ASSERT_TRUE(first.BuildCached(cache_, regular_, bold_));
    EXPECT_FALSE(first.FromCache());
    ASSERT_TRUE(std::filesystem::exists(cache_));
    UiAtlas second(FixtureSprites());
    ASSERT_TRUE(second.BuildCached(cache_, regular_, bold_));
    EXPECT_TRUE(second.FromCache());
    ExpectSame(first, second);
    EXPECT_GT(second.Texture().revision, 0u);
}

TEST_F(UiAtlasCacheTest, AChangedFontBuildsAgainAndReplacesTheCache) {
    UiAtlas made(FixtureSprites());
    ASSERT_TRUE(made.BuildCached(cache_, regular_, bold_));
    const uint64_t key = made.CacheKey(regular_, bold_);
    EXPECT_NE(key, 0u);

    // The bold font swapped for the regular one: another key, another atlas.
    std::filesystem::copy_file(regular_, bold_, std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(made.CacheKey(regular_, bold_), key);
    UiAtlas stale(FixtureSprites());
    ASSERT_TRUE(stale.BuildCached(cache_, regular_, bold_));
    EXPECT_FALSE(stale.FromCache());
    EXPECT_FALSE(stale.Texture().rgba == made.Texture().rgba) << "the bold glyphs should have changed";
    UiAtlas next(FixtureSprites());
    ASSERT_TRUE(next.BuildCached(cache_, regular_, bold_));
    EXPECT_TRUE(next.FromCache());
    ExpectSame(stale, next);
}

// Any damage (a flipped bit in the pixels, the tables or the checksum, a
// file cut short or grown) builds the atlas again, which is then written
// whole.
TEST_F(UiAtlasCacheTest, ADamagedCacheIsNeverTrusted) {
    UiAtlas made(FixtureSprites());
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
        UiAtlas read(FixtureSprites());
        ASSERT_TRUE(read.BuildCached(cache_, regular_, bold_));
        EXPECT_FALSE(read.FromCache());
        EXPECT_TRUE(read.Texture().rgba == made.Texture().rgba);
        EXPECT_EQ(std::filesystem::file_size(cache_), n) << "written whole again";
        UiAtlas again(FixtureSprites());
        ASSERT_TRUE(again.BuildCached(cache_, regular_, bold_));
        EXPECT_TRUE(again.FromCache());
    }
}

// Another sheet is another atlas: a cache made from one is never read back
// for another, whatever changed.
TEST_F(UiAtlasCacheTest, AChangedSheetBuildsAgain) {
    UiAtlas made(FixtureSprites());
    ASSERT_TRUE(made.BuildCached(cache_, regular_, bold_));
    struct Change {
        const char* what;
        std::function<void(SpriteSheet&)> apply;
    };
    const Change changes[] = {
        {"another version of the painting code", [](SpriteSheet& s) { ++s.version; }},
        {"a sprite more", [](SpriteSheet& s) { s.sprites.push_back(s.sprites.back()); s.sprites.back().name = "more"; }},
        {"a sprite fewer", [](SpriteSheet& s) { s.sprites.pop_back(); }},
        {"a sprite renamed", [](SpriteSheet& s) { s.sprites[0].name = "panel2"; }},
        {"a slice inset changed", [](SpriteSheet& s) { s.sprites[0].border = 0.3f; }},
        {"two sprites swapped", [](SpriteSheet& s) { std::swap(s.sprites[0], s.sprites[1]); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        SpriteSheet sheet = FixtureSprites();
        c.apply(sheet);
        UiAtlas other(sheet);
        EXPECT_NE(other.CacheKey(regular_, bold_), made.CacheKey(regular_, bold_));
        ASSERT_TRUE(other.BuildCached(cache_, regular_, bold_));
        EXPECT_FALSE(other.FromCache());
        std::vector<std::string> names;
        for (const SpriteDef& def : sheet.sprites) names.push_back(def.name);
        names.emplace_back("white");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(other.SpriteNames(), names);
        // And back: the first sheet does not read the other's cache either.
        UiAtlas again(FixtureSprites());
        ASSERT_TRUE(again.BuildCached(cache_, regular_, bold_));
        EXPECT_FALSE(again.FromCache());
        ExpectSame(made, again);
    }
}

// Runs `build` on a worker and waits for it a while: a start that blocks on
// what it finds at the cache's path would hang the test program for ever
// (nothing unblocks it), so a hang ends the program with a message instead.
bool WithinTimeLimit(std::function<bool()> build) {
    auto done = std::async(std::launch::async, std::move(build));
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: building the atlas through its cache blocked for 30 s\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    return done.get();
}

// Whatever sits where the cache belongs (a folder, a FIFO, a huge sparse
// file, a link to a FIFO, a FIFO where the cache is written before its
// rename) is never opened blocking, read whole or trusted: the atlas is
// built at once, the cache written in its place, and the next start reads it.
TEST_F(UiAtlasCacheTest, WhateverIsAtTheCachePathNeverStopsTheAtlas) {
    struct Hostile {
        const char* what;
        std::function<void(const std::filesystem::path& cache)> plant;
        const char* logged;  // part of the warning it gets, or nothing
    };
    const auto fifo = [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0) << at; };
    const Hostile cases[] = {
        {"an empty folder", [](const auto& cache) { std::filesystem::create_directories(cache); }, "is not a file"},
        {"a folder with a file in it",
         [](const auto& cache) {
             std::filesystem::create_directories(cache);
             std::ofstream(cache / "keep.txt") << "kept";
         },
         "is not a file"},
        {"a FIFO", [fifo](const auto& cache) { fifo(cache); }, "is not a file"},
        {"a link to a FIFO",
         [fifo](const auto& cache) {
             fifo(cache.parent_path() / "elsewhere.fifo");
             std::filesystem::create_symlink("elsewhere.fifo", cache);
         },
         "is not a file"},
        // Sparse: it takes no disk, and is refused by its size alone.
        {"a 2 GB sparse file",
         [](const auto& cache) {
             std::ofstream(cache) << "";
             ASSERT_EQ(::truncate(cache.c_str(), off_t{2} << 30), 0);
         },
         "too large"},
        {"a FIFO where the cache is written first", [fifo](const auto& cache) { fifo(cache.string() + ".part"); }, ""},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cache_.parent_path());
        std::filesystem::create_directories(cache_.parent_path());
        c.plant(cache_);
        std::vector<std::string> warnings;
        Log::SetCapture([&warnings](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        UiAtlas atlas(FixtureSprites());
        bool built = false;
        try {
            built = WithinTimeLimit([&] { return atlas.BuildCached(cache_, regular_, bold_); });
        } catch (const std::exception& e) {
            ADD_FAILURE() << "threw " << e.what();
        }
        Log::SetCapture({});
        EXPECT_TRUE(built);
        EXPECT_FALSE(atlas.FromCache());
        EXPECT_TRUE(atlas.HasFonts());
        EXPECT_NE(atlas.Sprite("dot"), nullptr);
        if (*c.logged) {
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        }
        // What a folder held is kept aside, never deleted.
        const std::filesystem::path kept = cache_.string() + ".damaged/keep.txt";
        EXPECT_EQ(std::filesystem::exists(kept), std::string_view(c.what) == "a folder with a file in it");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cache_))) << "replaced";
        EXPECT_LT(std::filesystem::file_size(cache_), 32u << 20);
        UiAtlas next(FixtureSprites());
        ASSERT_TRUE(WithinTimeLimit([&] { return next.BuildCached(cache_, regular_, bold_); }));
        EXPECT_TRUE(next.FromCache());
    }
}

// Why a font cannot be baked, in the words the start-up's message uses.
TEST_F(UiAtlasCacheTest, AFontProblemIsNamed) {
    const std::string folder = (dir_ / "font-folder.ttf").string();
    std::filesystem::create_directories(folder);
    std::ofstream(dir_ / "text.ttf") << "not a font, though long enough to look at";
    EXPECT_EQ(UiAtlas::FontProblem(folder), std::optional<std::string>("cannot be read"));
    EXPECT_EQ(UiAtlas::FontProblem((dir_ / "nothing.ttf").string()), std::optional<std::string>("is missing"));
    EXPECT_EQ(UiAtlas::FontProblem((dir_ / "text.ttf").string()), std::optional<std::string>("is not a TrueType font"));
    EXPECT_EQ(UiAtlas::FontProblem(regular_), std::nullopt);
}

TEST_F(UiAtlasCacheTest, ACacheThatCannotBeWrittenStillGivesTheAtlas) {
    // A file where the cache's folder should be.
    std::ofstream(dir_ / "blocked") << "x";
    UiAtlas atlas(FixtureSprites());
    EXPECT_TRUE(atlas.BuildCached(dir_ / "blocked" / "ui-atlas.bin", regular_, bold_));
    EXPECT_FALSE(atlas.FromCache());
    EXPECT_TRUE(atlas.HasFonts());
    EXPECT_NE(atlas.Sprite("dot"), nullptr);
}

}  // namespace
}  // namespace engine
