// One texture for the whole UI: the sprites the game hands it, painted in
// code, a white block for plain rectangles, and the glyphs of the regular and
// bold fonts, so all UI draws in one call. Built once at start-up, or read
// back from a cache file made by the same atlas code from the same sprites
// and fonts.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {

struct SpriteRegion {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 size{0.0f};    // pixels in the atlas
    glm::vec4 border{0.0f};  // left, bottom, right, top slice insets, pixels
};

struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 offset{0.0f};  // from the pen on the baseline to the top-left, y down, at BakeSize
    glm::vec2 size{0.0f};
    float advance = 0.0f;
};

class UiAtlas {
public:
    static constexpr float BakeSize = 64.0f;  // glyph pixel height the fonts are baked at

    // Without a sheet the atlas holds only "white" (and the glyphs).
    UiAtlas() = default;
    explicit UiAtlas(SpriteSheet sheet) : sheet_(std::move(sheet)) {}

    // Paints the sheet's sprites and bakes the two fonts (TrueType files).
    // Without a font file the sprites still work and text is not drawn
    // (logged once).
    bool Build(const std::string& regularFont, const std::string& boldFont);
    // Build, through `cacheFile`: read when its key matches, else built and
    // written there (a cache that cannot be written is logged and skipped).
    // Whatever is found at that path (a folder, a FIFO, a file of any size
    // or content) never blocks, throws or is trusted: at worst the atlas is
    // built and the cache written in its place. Needs no GL context, so it
    // may run on a worker thread.
    bool BuildCached(const std::filesystem::path& cacheFile, const std::string& regularFont,
                     const std::string& boldFont);
    // What a cache must have been made from: the atlas code, its version and
    // sizes, the sheet (its version, names and insets) and the two fonts'
    // bytes. 0 when a font cannot be read.
    uint64_t CacheKey(const std::string& regularFont, const std::string& boldFont) const;
    // Why a font file cannot be baked ("is missing", "cannot be read", "is
    // not a TrueType font"); nothing when it can.
    static std::optional<std::string> FontProblem(const std::string& path);
    // Whether the last BuildCached read its cache.
    bool FromCache() const { return fromCache_; }

    const SpriteRegion* Sprite(std::string_view name) const;
    const Glyph* GetGlyph(uint32_t codepoint, bool bold) const;
    std::vector<std::string> SpriteNames() const;
    bool HasFonts() const { return hasFonts_; }
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }
    // Width of one line at `fontSize` canvas units.
    float MeasureLine(std::string_view utf8, float fontSize, bool bold) const;
    // A region of plain white, for untextured rectangles.
    glm::vec2 WhiteUv() const { return whiteUv_; }

    const UiTexture& Texture() const { return texture_; }

private:
    bool BakeFont(const std::string& path, bool bold, int top);
    void DrawSprites();
    // These two log what went wrong and return false; nothing escapes them.
    bool ReadCache(const std::filesystem::path& file, uint64_t key) noexcept;
    bool WriteCache(const std::filesystem::path& file, uint64_t key) const noexcept;
    bool ReadCacheFile(const std::filesystem::path& file, uint64_t key);
    bool WriteCacheFile(const std::filesystem::path& file, uint64_t key) const;

    SpriteSheet sheet_;
    UiTexture texture_;
    std::unordered_map<std::string, SpriteRegion> sprites_;
    std::unordered_map<uint32_t, Glyph> glyphs_[2];
    bool hasFonts_ = false;
    float ascent_ = 0.8f * BakeSize;
    float lineHeight_ = 1.2f * BakeSize;
    glm::vec2 whiteUv_{0.0f};
    bool fromCache_ = false;
};

// Decodes one UTF-8 code point from `s` at `i`, advancing `i`.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
