/*
 * Builds one RGBA texture that holds the UI's sprites and two weights of glyphs, and keeps it in a
 * cache file. BuildCached first hashes the atlas's inputs into a key and tries the cache; on a
 * miss Build clears the texture, paints the sprites in the upper half and bakes the fonts in the
 * lower, and the result is written back. ReadCacheFile and WriteCacheFile must stay in step field
 * by field. Afterwards the lookup methods serve regions and glyphs, and MeasureLine scales glyph
 * advances from BakeSize.
 */
#include "engine/ui/UiAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>

#include <glm/geometric.hpp>

#include "engine/core/Checksum.h"
#include "engine/core/RegularFile.h"
#include "engine/log/Log.h"
#include "engine/ui/UiAtlasSourceHash.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// Sprites use rows 0 to 1023 and the two fonts 512 rows each below them. With a step of 160 + 8
// pixels that leaves room for 12 cells across and 6 down, so 72 sprites.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 2048;
constexpr int kCell = 160;     // sprite cell, pixels
constexpr int kPad = 8;        // between cells, so filtering never bleeds
constexpr int kFontTop = 1024; // fonts live in the lower half
// Raise when the cache file's layout changes.
constexpr uint32_t kCacheVersion = 3;  // 3: the right arrow
constexpr char kCacheMagic[8] = {'S', 'T', 'R', 'A', 'T', 'L', 'A', 'S'};

uint32_t BigEndian32(const std::vector<unsigned char>& f, size_t at) {
    return (uint32_t{f[at]} << 24) | (uint32_t{f[at + 1]} << 16) | (uint32_t{f[at + 2]} << 8) | f[at + 3];
}

// stb_truetype trusts its input: before handing it a file, check that it is
// a single TrueType / OpenType font whose tables all lie inside the file (a
// truncated download or a placeholder file is caught here).
bool LooksLikeFont(const std::vector<unsigned char>& f) {
    if (f.size() < 12) return false;
    const uint32_t tag = BigEndian32(f, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
    const size_t tables = (size_t{f[4]} << 8) | f[5];
    // The 12-byte header is followed by 16 bytes for each table: 10 tables need 172 bytes before
    // any table's data.
    if (tables == 0 || 12 + 16 * tables > f.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        // A record holds its table's offset at byte 8 and its length at byte 12. Both are 32-bit,
        // so the sum is made in 64 bits, where it cannot wrap past the check.
        const uint64_t offset = BigEndian32(f, 12 + 16 * i + 8), length = BigEndian32(f, 12 + 16 * i + 12);
        if (offset + length > f.size()) return false;
    }
    return true;
}

// A font this size is not one the game would ship.
constexpr size_t kMaxFontBytes = 32u << 20;
// The pixels and a little over the largest tables ReadCache accepts (4096
// sprites, 2 x 65536 glyphs): anything larger is not a cache of ours.
constexpr size_t kMaxCacheBytes = size_t{kAtlasWidth} * kAtlasHeight * 4 + (8u << 20);

bool ReadFont(const std::string& path, std::vector<unsigned char>& bytes) {
    return ReadRegularFile(path, kMaxFontBytes, bytes) == FileRead::Read;
}

// Makes `path`, which must not exist yet (so a FIFO or a link planted there
// is never opened), and writes `bytes` into it.
bool WriteNewFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close runs first, so the descriptor is released after a short write too, and an error it
    // reports counts as a failed write.
    return ::close(fd) == 0 && done == bytes.size();
}

// Plain values in and out of the cache, in this machine's byte order (the
// key ties a cache to this build anyway).
class CacheWriter {
public:
    // Copies the value's raw bytes, so T must be a number or a plain struct without pointers. A
    // changed field in SpriteRegion or Glyph changes the file's layout.
    template <typename T>
    void Put(const T& value) { PutBytes(&value, sizeof(T)); }
    void PutBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void PutString(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        PutBytes(s.data(), s.size());
    }
    std::vector<unsigned char> bytes;
};

// Reads from a file already checked whole; every read is bounds-checked all
// the same.
class CacheReader {
public:
    CacheReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool Get(T& value) { return GetBytes(&value, sizeof(T)); }
    bool GetBytes(void* out, size_t size) {
        // at_ never passes size_, so this subtraction cannot wrap, while at_ + size could. A
        // failed read leaves at_ where it was.
        if (size > size_ - at_) return false;
        std::memcpy(out, data_ + at_, size);
        at_ += size;
        return true;
    }
    bool GetString(std::string& s) {
        uint32_t size = 0;
        if (!Get(size) || size > 256) return false;
        s.resize(size);
        return GetBytes(s.data(), size);
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

// Decodes one UTF-8 character and moves i past it; i must be below s.size(). The first byte tells
// how many more follow and which of its own bits count: 0xC3 0xA9 gives 3 from the first, then (3
// << 6) | 0x29 = 0xE9. A character cut off by the end of the string returns the bits read so far.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    uint32_t cp = c & (0x3Fu >> extra);
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    return cp;
}

bool UiAtlas::Build(const std::string& regularFont, const std::string& boldFont) {
    texture_.width = kAtlasWidth;
    texture_.height = kAtlasHeight;
    // Sized and cleared before anything draws, since DrawSprites and BakeFont write straight into
    // it. The gaps between cells stay transparent.
    texture_.rgba.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
    sprites_.clear();
    DrawSprites();
    const bool regular = BakeFont(regularFont, false, kFontTop);
    const bool bold = BakeFont(boldFont, true, kFontTop + (kAtlasHeight - kFontTop) / 2);
    hasFonts_ = regular;
    // Without a bold font, bold text uses the regular glyphs. The regular font alone decides the
    // result, since it also sets the line metrics.
    if (!bold && regular) glyphs_[1] = glyphs_[0];
    ++texture_.revision;
    return hasFonts_;
}

// Chains one checksum through the build's constants, the sheet and the bytes of both font files,
// so a cache hit still reads the fonts. 0 is kept for a font that cannot be read, which makes
// BuildCached pass the cache by; a real sum of 0 becomes 1.
uint64_t UiAtlas::CacheKey(const std::string& regularFont, const std::string& boldFont) const {
    const uint64_t code = STRATUM_UI_ATLAS_SOURCE_HASH;
    const int32_t sizes[] = {kAtlasWidth, kAtlasHeight, kCell, kPad, kFontTop, static_cast<int32_t>(BakeSize)};
    uint64_t key = Checksum(0x5354524154554dull, &code, sizeof code);
    key = Checksum(key, &kCacheVersion, sizeof kCacheVersion);
    key = Checksum(key, sizes, sizeof sizes);
    key = Checksum(key, &sheet_.version, sizeof sheet_.version);
    for (const SpriteDef& def : sheet_.sprites) {
        // The length marks where the name ends and the border's bytes begin.
        const auto length = static_cast<uint32_t>(def.name.size());
        key = Checksum(key, &length, sizeof length);
        key = Checksum(key, def.name.data(), def.name.size());
        key = Checksum(key, &def.border, sizeof def.border);
    }
    for (const std::string* font : {&regularFont, &boldFont}) {
        std::vector<unsigned char> bytes;
        if (!ReadFont(*font, bytes)) return 0;
        key = Checksum(key, bytes.data(), bytes.size());
    }
    return key == 0 ? 1 : key;
}

bool UiAtlas::BuildCached(const std::filesystem::path& cacheFile, const std::string& regularFont,
                          const std::string& boldFont) {
    fromCache_ = false;
    const uint64_t key = CacheKey(regularFont, boldFont);
    if (key != 0 && ReadCache(cacheFile, key)) {
        // Set only after ReadCache, which on success replaces the whole object, this flag
        // included.
        fromCache_ = true;
        return hasFonts_;
    }
    const bool built = Build(regularFont, boldFont);
    // Without its fonts the atlas is a stop-gap, not worth keeping.
    if (key != 0 && built && !WriteCache(cacheFile, key))
        Log::Warning("ui", "cannot write the UI atlas cache {}; it is built again next time", cacheFile.string());
    return built;
}

// The file: magic, key, width, height, the pixels, the rest of the atlas,
// then a checksum of all that and the magic again. The whole file is
// checked before any of it is used, so a damaged cache is never trusted.
bool UiAtlas::ReadCache(const std::filesystem::path& file, uint64_t key) noexcept {
    // The method is noexcept: a thrown error, such as a failed allocation, becomes a warning and a
    // rebuild instead of ending the program.
    try {
        return ReadCacheFile(file, key);
    } catch (const std::exception& e) {
        Log::Warning("ui", "the UI atlas cache {} cannot be read ({}); building the atlas again", file.string(), e.what());
        return false;
    }
}

bool UiAtlas::ReadCacheFile(const std::filesystem::path& file, uint64_t key) {
    std::vector<unsigned char> bytes;
    switch (ReadRegularFile(file, kMaxCacheBytes, bytes)) {
        case FileRead::Read: break;
        case FileRead::Missing: return false;
        case FileRead::NotRegular:
            Log::Warning("ui", "the UI atlas cache {} is not a file; building the atlas and writing the cache in its place",
                         file.string());
            return false;
        case FileRead::TooLarge:
            Log::Warning("ui", "the UI atlas cache {} is too large to be one; building the atlas again", file.string());
            return false;
        case FileRead::Failed:
            Log::Warning("ui", "the UI atlas cache {} cannot be read; building the atlas again", file.string());
            return false;
    }
    constexpr size_t kTail = sizeof(uint64_t) + sizeof kCacheMagic;
    // With at least 24 bytes both magics fit, and taking kTail off the size below cannot wrap.
    if (bytes.size() < sizeof kCacheMagic + kTail) return false;
    CacheReader head(bytes.data(), bytes.size());
    char magic[8] = {};
    uint64_t storedKey = 0;
    if (!head.GetBytes(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
        !head.Get(storedKey)) {
        Log::Warning("ui", "the UI atlas cache {} is not one; building the atlas again", file.string());
        return false;
    }
    // The key is compared before the checksum, so a cache made from other inputs is reported as
    // stale, not damaged, and skips the pass over the whole file.
    if (storedKey != key) {
        Log::Info("ui", "the UI atlas cache is stale; building the atlas again");
        return false;
    }
    const size_t body = bytes.size() - kTail;
    uint64_t storedSum = 0;
    std::memcpy(&storedSum, bytes.data() + body, sizeof storedSum);
    if (std::memcmp(bytes.data() + body + sizeof storedSum, kCacheMagic, sizeof kCacheMagic) != 0 ||
        Checksum(key, bytes.data(), body) != storedSum) {
        Log::Warning("ui", "the UI atlas cache {} is damaged; building the atlas again", file.string());
        return false;
    }

    CacheReader r(bytes.data() + sizeof kCacheMagic + sizeof storedKey, body - sizeof kCacheMagic - sizeof storedKey);
    int32_t width = 0, height = 0;
    if (!r.Get(width) || !r.Get(height) || width != kAtlasWidth || height != kAtlasHeight) return false;
    // All reads go into a separate atlas, so a return part way leaves this one as it was.
    UiAtlas read;
    read.texture_.width = width;
    read.texture_.height = height;
    read.texture_.rgba.resize(static_cast<size_t>(width) * height * 4);
    uint8_t fonts = 0;
    uint32_t spriteCount = 0;
    if (!r.GetBytes(read.texture_.rgba.data(), read.texture_.rgba.size()) || !r.Get(fonts) || !r.Get(read.ascent_) ||
        !r.Get(read.lineHeight_) || !r.Get(read.whiteUv_) || !r.Get(spriteCount) || spriteCount > 4096)
        return false;
    for (uint32_t i = 0; i < spriteCount; ++i) {
        std::string name;
        SpriteRegion region;
        if (!r.GetString(name) || !r.Get(region)) return false;
        read.sprites_[name] = region;
    }
    for (auto& glyphs : read.glyphs_) {
        uint32_t count = 0;
        if (!r.Get(count) || count > 65536) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t codepoint = 0;
            Glyph glyph;
            if (!r.Get(codepoint) || !r.Get(glyph)) return false;
            glyphs[codepoint] = glyph;
        }
    }
    if (!r.AtEnd()) return false;
    read.hasFonts_ = fonts != 0;
    // Counted on from this atlas's own revision, so the replaced pixels show up as a change. The
    // sheet is not in the file and has to move across before the assignment overwrites it.
    read.texture_.revision = texture_.revision + 1;
    read.sheet_ = std::move(sheet_);
    *this = std::move(read);
    return true;
}

bool UiAtlas::WriteCache(const std::filesystem::path& file, uint64_t key) const noexcept {
    try {
        return WriteCacheFile(file, key);
    } catch (const std::exception& e) {
        Log::Warning("ui", "writing the UI atlas cache failed: {}", e.what());
        return false;
    }
}

bool UiAtlas::WriteCacheFile(const std::filesystem::path& file, uint64_t key) const {
    CacheWriter w;
    w.bytes.reserve(texture_.rgba.size() + 256 * 1024);
    w.PutBytes(kCacheMagic, sizeof kCacheMagic);
    w.Put(key);
    w.Put(static_cast<int32_t>(texture_.width));
    w.Put(static_cast<int32_t>(texture_.height));
    w.PutBytes(texture_.rgba.data(), texture_.rgba.size());
    w.Put(static_cast<uint8_t>(hasFonts_ ? 1 : 0));
    w.Put(ascent_);
    w.Put(lineHeight_);
    w.Put(whiteUv_);
    w.Put(static_cast<uint32_t>(sprites_.size()));
    for (const auto& [name, region] : sprites_) {
        w.PutString(name);
        w.Put(region);
    }
    for (const auto& glyphs : glyphs_) {
        w.Put(static_cast<uint32_t>(glyphs.size()));
        for (const auto& [codepoint, glyph] : glyphs) {
            w.Put(codepoint);
            w.Put(glyph);
        }
    }
    // The sum is taken before Put appends it, so it covers exactly the bytes that ReadCacheFile
    // calls the body.
    w.Put(Checksum(key, w.bytes.data(), w.bytes.size()));
    w.PutBytes(kCacheMagic, sizeof kCacheMagic);

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Written aside and renamed, so a reader never sees half a file. A
    // leftover scratch of any kind goes first: it is made afresh.
    const std::filesystem::path scratch = file.string() + ".part";
    std::filesystem::remove(scratch, error);
    if (!WriteNewFile(scratch, w.bytes)) {
        std::filesystem::remove(scratch, error);
        return false;
    }
    // The scratch lies in the same folder, so the rename replaces an older cache in one step.
    std::filesystem::rename(scratch, file, error);
    std::error_code ignored;
    if (error && std::filesystem::is_directory(std::filesystem::symlink_status(file, ignored))) {
        // A folder where the cache belongs: an empty one goes, one with
        // anything in it is kept aside rather than deleted.
        if (!std::filesystem::remove(file, ignored)) {
            const std::filesystem::path aside = file.string() + ".damaged";
            std::filesystem::rename(file, aside, ignored);
            if (!ignored) Log::Warning("ui", "moved the folder {} aside to {}", file.string(), aside.string());
        }
        // This overwrites `error`, so the last attempt decides the result.
        std::filesystem::rename(scratch, file, error);
    }
    if (!error) return true;
    std::filesystem::remove(scratch, error);
    return false;
}

// Needs the buffer that Build has sized. Sprites go in sheet order, left to right and then down,
// each in a fixed cell whose texture coordinates are filed under its name; a repeated name takes a
// second cell, and the later one is found.
void UiAtlas::DrawSprites() {
    // A white block for plain rectangles, at the very start.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* px = &texture_.rgba[(static_cast<size_t>(y) * kAtlasWidth + x) * 4];
            px[0] = px[1] = px[2] = px[3] = 255;
        }
    whiteUv_ = {4.0f / kAtlasWidth, 4.0f / kAtlasHeight};
    SpriteRegion white;
    // One pixel in from the block's edge, so that filtering at the border does not mix in the
    // clear pixels around it.
    white.uvMin = {1.0f / kAtlasWidth, 1.0f / kAtlasHeight};
    white.uvMax = {7.0f / kAtlasWidth, 7.0f / kAtlasHeight};
    white.size = {6, 6};
    sprites_["white"] = white;

    int col = 0, row = 0;
    const int perRow = (kAtlasWidth - 16) / (kCell + kPad);
    for (const SpriteDef& def : sheet_.sprites) {
        SpritePainter painter(kCell);
        if (def.paint) def.paint(painter);
        // The first column starts at x = 16, clear of the white block. The 13th sprite has col 0
        // and row 1, so it lands at (16, 176).
        const int ox = 16 + col * (kCell + kPad), oy = kPad + row * (kCell + kPad);
        // Row 5 ends at 8 + 5 * 168 + 160 = 1008 and fits; row 6 would end at 1176, inside the
        // fonts.
        if (oy + kCell > kFontTop) {
            // Painting on would overwrite the glyphs.
            Log::Error("ui", "the sprite atlas is full; \"{}\" and later sprites are left out", def.name);
            break;
        }
        const auto& px = painter.Pixels();
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const auto& c = px[static_cast<size_t>(y * kCell + x)];
                uint8_t* dst = &texture_.rgba[(static_cast<size_t>(oy + y) * kAtlasWidth + (ox + x)) * 4];
                dst[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                dst[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                dst[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                dst[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
            }
        SpriteRegion region;
        region.uvMin = {static_cast<float>(ox) / kAtlasWidth, static_cast<float>(oy) / kAtlasHeight};
        region.uvMax = {static_cast<float>(ox + kCell) / kAtlasWidth, static_cast<float>(oy + kCell) / kAtlasHeight};
        region.size = {kCell, kCell};
        const float b = def.border * kCell;
        region.border = {b, b, b, b};
        sprites_[def.name] = region;
        if (++col == perRow) {
            col = 0;
            ++row;
        }
    }
}

namespace {

// The font's bytes and stb's view of them; the problem when there are none.
std::optional<std::string> OpenFont(const std::string& path, std::vector<unsigned char>& ttf, stbtt_fontinfo& info) {
    // info keeps pointing into ttf's bytes, so ttf must stay alive and unchanged as long as info
    // is used. The answer is worded to follow the path in a log line.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "is missing";
    if (!ReadFont(path, ttf)) return "cannot be read";
    // The order matters: stb sees the bytes only after LooksLikeFont has passed them.
    if (!LooksLikeFont(ttf) || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return "is not a TrueType font";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UiAtlas::FontProblem(const std::string& path) {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info;
    return OpenFont(path, ttf, info);
}

// Packs the font's glyphs into a one-channel bitmap of 512 rows, then copies that into the texture
// from row `top` down and files each glyph's place and metrics. A font that opens but does not fit
// entirely still counts as baked, with a warning.
bool UiAtlas::BakeFont(const std::string& path, bool bold, int top) {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info;
    if (auto problem = OpenFont(path, ttf, info)) {
        Log::Warning("ui", "font file {} {}; text is not drawn", path, *problem);
        return false;
    }
    const int height = (kAtlasHeight - kFontTop) / 2;
    std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasWidth) * height);
    stbtt_pack_context pack;
    // Stride 0 means the rows are tightly packed; 2 is the number of empty pixels between glyphs,
    // so filtering does not bleed.
    if (!stbtt_PackBegin(&pack, bitmap.data(), kAtlasWidth, height, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pack, 1, 1);
    // ASCII, Latin-1 and Cyrillic cover every text the game shows.
    struct Range {
        int first, count;
    };
    // Each entry is a first codepoint and a count: {0x2013, 2} takes in 0x2013 and 0x2014. The
    // first range holds '?', which GetGlyph falls back on.
    const Range ranges[] = {{32, 95}, {160, 96}, {0x400, 96}, {0x2013, 2}, {0x2022, 1}, {0x2026, 1}, {0x00D7, 1}, {0x2192, 1}};
    std::vector<std::vector<stbtt_packedchar>> packed;
    bool ok = true;
    for (const Range& r : ranges) {
        packed.emplace_back(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, BakeSize, r.first, r.count, packed.back().data())) ok = false;
    }
    stbtt_PackEnd(&pack);
    if (!ok) Log::Warning("ui", "font {} did not fit the atlas completely", path);

    // Only the regular font sets the metrics, so both weights share one baseline and line spacing.
    // descent is usually negative, so subtracting it adds the depth below the baseline.
    if (!bold) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
        ascent_ = static_cast<float>(ascent) * scale;
        lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kAtlasWidth; ++x) {
            uint8_t* dst = &texture_.rgba[(static_cast<size_t>(top + y) * kAtlasWidth + x) * 4];
            // White with the coverage as alpha, so a text's colour can tint it without dark edges.
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = bitmap[static_cast<size_t>(y) * kAtlasWidth + x];
        }
    auto& glyphs = glyphs_[bold ? 1 : 0];
    for (size_t ri = 0; ri < std::size(ranges); ++ri)
        for (int i = 0; i < ranges[ri].count; ++i) {
            const stbtt_packedchar& c = packed[ri][static_cast<size_t>(i)];
            Glyph g;
            g.uvMin = {static_cast<float>(c.x0) / kAtlasWidth, static_cast<float>(top + c.y0) / kAtlasHeight};
            g.uvMax = {static_cast<float>(c.x1) / kAtlasWidth, static_cast<float>(top + c.y1) / kAtlasHeight};
            // From the pen on the baseline to the glyph's top-left corner, y down, in pixels at
            // BakeSize, like size and advance.
            g.offset = {c.xoff, c.yoff};
            g.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            g.advance = c.xadvance;
            glyphs[static_cast<uint32_t>(ranges[ri].first + i)] = g;
        }
    return true;
}

const SpriteRegion* UiAtlas::Sprite(std::string_view name) const {
    // The pointer returned reaches into sprites_, so a later Build or cache read makes it stale.
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> UiAtlas::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, region] : sprites_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

const Glyph* UiAtlas::GetGlyph(uint32_t codepoint, bool bold) const {
    const auto& glyphs = glyphs_[bold ? 1 : 0];
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    // A character that was not baked shows as '?'; the result is null only when that is absent
    // too.
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

// Adds up the advances alone, without kerning, up to the first line break. They are pixels at
// BakeSize, so at half that size a sum of 120 gives 60.
float UiAtlas::MeasureLine(std::string_view utf8, float fontSize, bool bold) const {
    float width = 0.0f;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') break;
        if (const Glyph* g = GetGlyph(cp, bold)) width += g->advance;
    }
    return width * fontSize / BakeSize;
}

}  // namespace engine
