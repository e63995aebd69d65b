#include "engine/ui/UiAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <glm/geometric.hpp>

#include "engine/core/Checksum.h"
#include "engine/log/Log.h"
#include "engine/ui/UiAtlasSourceHash.h"

namespace engine {
namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 2048;
constexpr int kCell = 160;     // sprite cell, pixels
constexpr int kPad = 8;        // between cells, so filtering never bleeds
constexpr int kFontTop = 1024; // fonts live in the lower half
// Raise when the cache file's layout changes.
constexpr uint32_t kCacheVersion = 2;
constexpr char kCacheMagic[8] = {'S', 'T', 'R', 'A', 'T', 'L', 'A', 'S'};

using glm::vec2;

// Signed distances in a cell's own space: x right, y up, -1..1 across.
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
float Box(vec2 p, vec2 c, vec2 half, float radius) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

struct Rgba {
    float r, g, b, a;
};
Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Paints layers into one cell: each layer is a distance field and a colour,
// blended over what is there with a one-pixel soft edge.
class Painter {
public:
    Painter(int size) : size_(size), pixels_(static_cast<size_t>(size * size), Rgba{1, 1, 1, 0}) {}
    float PixelSize() const { return 2.0f / static_cast<float>(size_); }

    void Fill(const std::function<float(vec2)>& sdf, const std::function<Rgba(vec2)>& color, float soft = 1.0f) {
        const float px = PixelSize();
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px);
                const float d = sdf(p);
                const float cover = std::clamp(0.5f - d / (px * soft), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Rgba c = color(p);
                c.a *= cover;
                Rgba& dst = pixels_[static_cast<size_t>(y * size_ + x)];
                const float outA = c.a + dst.a * (1.0f - c.a);
                if (outA <= 0.0f) continue;
                dst.r = (c.r * c.a + dst.r * dst.a * (1.0f - c.a)) / outA;
                dst.g = (c.g * c.a + dst.g * dst.a * (1.0f - c.a)) / outA;
                dst.b = (c.b * c.a + dst.b * dst.a * (1.0f - c.a)) / outA;
                dst.a = outA;
            }
    }
    void Fill(const std::function<float(vec2)>& sdf, Rgba color, float soft = 1.0f) {
        Fill(sdf, [color](vec2) { return color; }, soft);
    }
    const std::vector<Rgba>& Pixels() const { return pixels_; }

private:
    int size_;
    std::vector<Rgba> pixels_;
};

std::vector<vec2> Star(vec2 c, float outer, float inner, int points, float rotation = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + vec2(std::sin(a), std::cos(a)) * r);
    }
    return v;
}

// Shared strokes of the icons.
// A pressable key with its soft shadow baked in below it (a tint leaves the
// shadow dark), a darker lip and a face lit from above.
void Key(Painter& p, Rgba lip, Rgba face, Rgba light) {
    p.Fill([](vec2 q) { return Box(q, {0, -0.1f}, {0.8f, 0.78f}, 0.5f); }, Rgba{0, 0, 0, 0.3f}, 14.0f);
    p.Fill([](vec2 q) { return Box(q, {0, -0.02f}, {0.86f, 0.84f}, 0.52f); }, lip);
    p.Fill([](vec2 q) { return Box(q, {0, 0.05f}, {0.86f, 0.78f}, 0.5f); },
           [face, light](vec2 q) {
               const float t = std::clamp(0.5f + 0.5f * q.y, 0.0f, 1.0f);
               return Rgba{face.r + (light.r - face.r) * t, face.g + (light.g - face.g) * t,
                           face.b + (light.b - face.b) * t, 1};
           });
}
void Slash(Painter& p) {
    p.Fill([](vec2 q) { return Segment(q, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.16f); }, Rgba{1, 1, 1, 1});
    p.Fill([](vec2 q) { return Segment(q, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.09f); }, Hex(0xEB5757));
}
void Speaker(Painter& p, Rgba c) {
    p.Fill([](vec2 q) { return Box(q, {-0.62f, 0}, {0.18f, 0.24f}, 0.05f); }, c);
    const std::vector<vec2> cone = {{-0.5f, 0.24f}, {-0.05f, 0.62f}, {-0.05f, -0.62f}, {-0.5f, -0.24f}};
    p.Fill([cone](vec2 q) { return Polygon(q, cone); }, c);
}
void SoundWaves(Painter& p, Rgba c) {
    for (float r : {0.35f, 0.65f})
        p.Fill([r](vec2 q) { return std::max(std::abs(Circle(q, {-0.05f, 0}, r)) - 0.07f, std::abs(q.y) - (q.x + 0.05f)); }, c);
}
void Note(Painter& p, Rgba c) {
    p.Fill([](vec2 q) { return Circle(q / vec2(1.0f, 0.8f), {-0.38f, -0.75f}, 0.24f) * 0.8f; }, c);
    p.Fill([](vec2 q) { return Circle(q / vec2(1.0f, 0.8f), {0.42f, -0.55f}, 0.24f) * 0.8f; }, c);
    p.Fill([](vec2 q) { return Segment(q, {-0.16f, -0.6f}, {-0.16f, 0.62f}, 0.07f); }, c);
    p.Fill([](vec2 q) { return Segment(q, {0.64f, -0.42f}, {0.64f, 0.78f}, 0.07f); }, c);
    const std::vector<vec2> beam = {{-0.23f, 0.5f}, {0.71f, 0.68f}, {0.71f, 0.9f}, {-0.23f, 0.72f}};
    p.Fill([beam](vec2 q) { return Polygon(q, beam); }, c);
}
void Phone(Painter& p, Rgba c) {
    p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.34f, 0.62f}, 0.1f); }, c);
    p.Fill([](vec2 q) { return Box(q, {0, 0.04f}, {0.24f, 0.46f}, 0.04f); }, Rgba{1, 1, 1, 1});
}
void PhoneWaves(Painter& p, Rgba c) {
    for (float side : {-1.0f, 1.0f}) {
        p.Fill([side](vec2 q) { return Segment(q, {side * 0.55f, 0.3f}, {side * 0.55f, -0.3f}, 0.06f); }, c);
        p.Fill([side](vec2 q) { return Segment(q, {side * 0.75f, 0.18f}, {side * 0.75f, -0.18f}, 0.06f); }, c);
    }
}
void Ball(Painter& p, Rgba c) {
    p.Fill([](vec2 q) { return Circle(q, {-0.05f, 0.2f}, 0.55f); }, c);
    p.Fill([](vec2 q) { return Circle(q, {-0.25f, 0.4f}, 0.15f); }, Rgba{1, 1, 1, 0.55f});
}
// An orange badge with a white "x2" or "x3" drawn in strokes.
void MultiplierMark(Painter& p, int digit) {
    const Rgba white{1, 1, 1, 1};
    p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.94f); }, Hex(0xE2721B));
    p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.84f); }, Hex(0xF2994A));
    p.Fill([](vec2 q) { return std::min(Segment(q, {-0.62f, 0.18f}, {-0.22f, -0.28f}, 0.08f),
                                        Segment(q, {-0.62f, -0.28f}, {-0.22f, 0.18f}, 0.08f)); }, white);
    const vec2 c(0.3f, 0.0f);
    if (digit == 2) {
        p.Fill([c](vec2 q) {
            const vec2 d = q - (c + vec2(0, 0.18f));
            const float arc = std::max(std::abs(glm::length(d) - 0.2f) - 0.08f, -(d.y + 0.05f));
            const float diagonal = Segment(q, c + vec2(0.19f, 0.12f), c + vec2(-0.22f, -0.38f), 0.08f);
            const float base = Segment(q, c + vec2(-0.22f, -0.38f), c + vec2(0.24f, -0.38f), 0.08f);
            return std::min(arc, std::min(diagonal, base));
        }, white);
    } else {
        p.Fill([c](vec2 q) {
            const vec2 top = q - (c + vec2(0, 0.19f)), bottom = q - (c + vec2(0, -0.19f));
            const float upper = std::max(std::abs(glm::length(top) - 0.17f) - 0.08f, -(top.x + 0.1f));
            const float lower = std::max(std::abs(glm::length(bottom) - 0.2f) - 0.08f, -(bottom.x + 0.1f));
            return std::min(upper, lower);
        }, white);
    }
}

struct SpriteDef {
    const char* name;
    float border;  // slice inset as a fraction of the cell (0: not sliced)
    std::function<void(Painter&)> paint;
};

std::vector<SpriteDef> SpriteDefs() {
    const Rgba white{1, 1, 1, 1};
    const Rgba ink = Hex(0x3B2F2A);
    return {
        {"panel", 0.34f, [=](Painter& p) { p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.6f); }, white); }},
        {"button", 0.36f,
         [=](Painter& p) {
             // A darker lip under a lighter face reads as a pressable key.
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.6f); }, Hex(0xB8B8B8));
             p.Fill([](vec2 q) { return Box(q, {0, 0.06f}, {0.96f, 0.9f}, 0.58f); },
                    [](vec2 q) {
                        const float t = 0.92f + 0.08f * q.y;
                        return Rgba{t, t, t, 1};
                    });
         }},
        {"shadow", 0.45f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.7f, 0.7f}, 0.5f); }, Rgba{0, 0, 0, 0.5f}, 28.0f);
         }},
        {"outline", 0.34f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return std::abs(Box(q, {0, 0}, {0.9f, 0.9f}, 0.55f)) - 0.05f; }, white);
         }},
        {"pill", 0.48f, [=](Painter& p) { p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.95f); }, white); }},
        {"circle", 0.0f, [=](Painter& p) { p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.96f); }, white); }},
        {"ring", 0.0f, [=](Painter& p) { p.Fill([](vec2 q) { return std::abs(Circle(q, {0, 0}, 0.84f)) - 0.12f; }, white); }},
        {"coin", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, -0.04f}, 0.92f); }, Hex(0xC98A12));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.03f}, 0.9f); }, Hex(0xF7C331));
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0, 0.03f}, 0.66f)) - 0.05f; }, Hex(0xDA9A1B));
             p.Fill([](vec2 q) { return Box(q, {0, 0.03f}, {0.12f, 0.38f}, 0.06f); }, Hex(0xDA9A1B));
             p.Fill([](vec2 q) { return Circle(q, {-0.42f, 0.45f}, 0.14f); }, Rgba{1, 1, 1, 0.55f});
         }},
        {"crystal", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> gem = {{0, -0.95f}, {0.85f, 0.2f}, {0.5f, 0.7f}, {-0.5f, 0.7f}, {-0.85f, 0.2f}};
             p.Fill([gem](vec2 q) { return Polygon(q, gem); }, Hex(0x8E44D8));
             const std::vector<vec2> top = {{-0.5f, 0.7f}, {0.5f, 0.7f}, {0.85f, 0.2f}, {-0.85f, 0.2f}};
             p.Fill([top](vec2 q) { return Polygon(q, top); }, Hex(0xC07BFF));
             const std::vector<vec2> facet = {{0, -0.95f}, {0.3f, 0.2f}, {-0.3f, 0.2f}};
             p.Fill([facet](vec2 q) { return Polygon(q, facet); }, Hex(0xA45CF0));
             p.Fill([](vec2 q) { return Segment(q, {-0.35f, 0.45f}, {-0.1f, 0.55f}, 0.05f); }, Rgba{1, 1, 1, 0.8f});
         }},
        {"lightning", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> bolt = {{0.15f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f},
                                             {-0.2f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}};
             p.Fill([bolt](vec2 q) { return Polygon(q, bolt) - 0.06f; }, Hex(0xC77A00));
             p.Fill([bolt](vec2 q) { return Polygon(q, bolt); }, Hex(0xFFD23F));
         }},
        {"clock", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x2F80ED));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.74f); }, Hex(0xFFFFFF));
             p.Fill([](vec2 q) { return Segment(q, {0, 0}, {0, 0.5f}, 0.07f); }, ink);
             p.Fill([](vec2 q) { return Segment(q, {0, 0}, {0.36f, -0.1f}, 0.07f); }, ink);
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.1f); }, Hex(0xEB5757));
         }},
        {"bomb", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {-0.1f, -0.15f}, 0.7f); }, Hex(0x2D2D3A));
             p.Fill([](vec2 q) { return Box(q, {0.32f, 0.5f}, {0.16f, 0.12f}, 0.04f); }, Hex(0x55556A));
             p.Fill([](vec2 q) { return Segment(q, {0.38f, 0.6f}, {0.62f, 0.82f}, 0.05f); }, Hex(0x9C7A4B));
             p.Fill([](vec2 q) { return Polygon(q, Star({0.68f, 0.86f}, 0.26f, 0.1f, 6)); }, Hex(0xFFB020));
             p.Fill([](vec2 q) { return Circle(q, {-0.35f, 0.1f}, 0.15f); }, Rgba{1, 1, 1, 0.35f});
         }},
        {"gift", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, -0.3f}, {0.78f, 0.58f}, 0.08f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) { return Box(q, {0, 0.3f}, {0.9f, 0.18f}, 0.06f); }, Hex(0xF2786B));
             p.Fill([](vec2 q) { return Box(q, {0, -0.15f}, {0.14f, 0.75f}, 0.0f); }, Hex(0xFFD23F));
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.28f, 0.66f}, 0.22f)) - 0.07f; }, Hex(0xFFD23F));
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.28f, 0.66f}, 0.22f)) - 0.07f; }, Hex(0xFFD23F));
         }},
        {"gear", 0.0f,
         [=](Painter& p) {
             p.Fill(
                 [](vec2 q) {
                     const float a = std::atan2(q.y, q.x);
                     const float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
                     return std::max(glm::length(q) - teeth, -(glm::length(q) - 0.3f));
                 },
                 white);
         }},
        {"hand", 0.0f,
         [=](Painter& p) {
             const Rgba skin = Hex(0xFFD9B3), edge = Hex(0x8A5A3C);
             auto shape = [](vec2 q) {
                 float d = Box(q, {0.05f, -0.35f}, {0.45f, 0.42f}, 0.2f);      // palm
                 d = std::min(d, Box(q, {-0.12f, 0.35f}, {0.14f, 0.55f}, 0.13f));  // pointing finger
                 d = std::min(d, Box(q, {-0.55f, -0.2f}, {0.18f, 0.28f}, 0.15f)); // thumb
                 return d;
             };
             p.Fill([shape](vec2 q) { return shape(q) - 0.06f; }, edge);
             p.Fill(shape, skin);
         }},
        {"pickaxe", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Segment(q, {-0.7f, -0.75f}, {0.35f, 0.4f}, 0.09f); }, Hex(0x9C6B3E));
             p.Fill(
                 [](vec2 q) {
                     const float arc = std::abs(Circle(q, {-0.35f, -0.1f}, 1.05f)) - 0.1f;
                     return std::max(arc, Circle(q, {0.35f, 0.45f}, 0.62f));
                 },
                 Hex(0x9AA5B1));
         }},
        {"worker", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, -0.62f}, {0.62f, 0.3f}, 0.28f); }, Hex(0x2F80ED));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.02f}, 0.42f); }, Hex(0xFFD9B3));
             p.Fill([](vec2 q) { return std::max(Circle(q, {0, 0.12f}, 0.5f), 0.2f - q.y); }, Hex(0xF2C94C));
             p.Fill([](vec2 q) { return Box(q, {0, 0.22f}, {0.58f, 0.06f}, 0.05f); }, Hex(0xE0A800));
         }},
        {"speed", 0.0f,
         [=](Painter& p) {
             for (float x : {-0.45f, 0.15f}) {
                 const std::vector<vec2> chevron = {{x - 0.25f, 0.7f},  {x + 0.1f, 0.7f},  {x + 0.55f, 0.0f},
                                                    {x + 0.1f, -0.7f}, {x - 0.25f, -0.7f}, {x + 0.2f, 0.0f}};
                 p.Fill([chevron](vec2 q) { return Polygon(q, chevron); }, Hex(0x27AE60));
             }
         }},
        {"profit", 0.0f,
         [=](Painter& p) {
             for (int i = 0; i < 3; ++i) {
                 const float y = -0.55f + 0.32f * static_cast<float>(i);
                 p.Fill([y](vec2 q) { return Box(q, {0, y}, {0.62f, 0.14f}, 0.12f); }, Hex(0xC98A12));
                 p.Fill([y](vec2 q) { return Box(q, {0, y + 0.04f}, {0.6f, 0.1f}, 0.1f); }, Hex(0xF7C331));
             }
             const std::vector<vec2> arrow = {{0.2f, 0.95f}, {0.75f, 0.45f}, {0.45f, 0.45f},
                                              {0.45f, 0.2f}, {-0.05f, 0.2f}, {-0.05f, 0.45f}, {-0.35f, 0.45f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow); }, Hex(0x27AE60));
         }},
        {"ad", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.9f, 0.65f}, 0.22f); }, Hex(0xF2994A));
             const std::vector<vec2> play = {{-0.25f, 0.38f}, {0.4f, 0.0f}, {-0.25f, -0.38f}};
             p.Fill([play](vec2 q) { return Polygon(q, play) - 0.04f; }, white);
         }},
        {"plus", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x27AE60));
             p.Fill([](vec2 q) { return std::min(Box(q, {0, 0}, {0.5f, 0.14f}, 0.07f), Box(q, {0, 0}, {0.14f, 0.5f}, 0.07f)); },
                    white);
         }},
        {"close", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) {
                 return std::min(Segment(q, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.13f), Segment(q, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.13f));
             }, white);
         }},
        {"star", 0.0f, [=](Painter& p) { p.Fill([](vec2 q) { return Polygon(q, Star({0, -0.05f}, 0.95f, 0.42f, 5)); }, Hex(0xFFD23F)); }},
        {"lock", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return std::max(std::abs(Circle(q, {0, 0.25f}, 0.38f)) - 0.1f, -q.y + 0.2f); }, Hex(0x828282));
             p.Fill([](vec2 q) { return Box(q, {0, -0.35f}, {0.6f, 0.45f}, 0.12f); }, Hex(0xBDBDBD));
             p.Fill([](vec2 q) { return Circle(q, {0, -0.3f}, 0.12f); }, Hex(0x4F4F4F));
         }},
        {"gallery", 0.0f,
         [=](Painter& p) {
             // An amphora: body, neck, lip and handles.
             const Rgba clay = Hex(0xD9772B), dark = Hex(0x8E4A1A);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.42f, 0.35f}, 0.22f)) - 0.06f; }, dark);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.42f, 0.35f}, 0.22f)) - 0.06f; }, dark);
             p.Fill([](vec2 q) { return Circle(q, {0, -0.25f}, 0.58f); }, clay);
             p.Fill([](vec2 q) { return Box(q, {0, 0.45f}, {0.2f, 0.35f}, 0.05f); }, clay);
             p.Fill([](vec2 q) { return Box(q, {0, 0.82f}, {0.34f, 0.08f}, 0.05f); }, dark);
             p.Fill([](vec2 q) { return Box(q, {0, -0.2f}, {0.56f, 0.05f}, 0.02f); }, dark);
         }},
        {"roulette", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x6C3483));
             for (int i = 0; i < 8; ++i) {
                 const float a0 = static_cast<float>(i) * 0.785398f;
                 const Rgba c = (i % 2) ? Hex(0xF2C94C) : Hex(0xEB5757);
                 p.Fill([a0](vec2 q) {
                     const float a = std::atan2(q.y, q.x) - a0;
                     const float wrapped = std::remainder(a, 6.2831853f);
                     const float angular = (std::abs(wrapped - 0.3927f) - 0.3927f) * glm::length(q);
                     return std::max(glm::length(q) - 0.78f, angular);
                 }, c);
             }
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.16f); }, Hex(0xFFFFFF));
         }},
        {"arrowUp", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> arrow = {{0, 0.9f}, {0.75f, 0.1f}, {0.3f, 0.1f}, {0.3f, -0.85f},
                                              {-0.3f, -0.85f}, {-0.3f, 0.1f}, {-0.75f, 0.1f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"check", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return std::min(Segment(q, {-0.55f, 0.0f}, {-0.15f, -0.45f}, 0.14f),
                                                 Segment(q, {-0.15f, -0.45f}, {0.6f, 0.5f}, 0.14f)); }, white);
         }},
        {"heart", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) {
                 float d = std::min(Circle(q, {-0.36f, 0.28f}, 0.42f), Circle(q, {0.36f, 0.28f}, 0.42f));
                 const std::vector<vec2> tip = {{-0.76f, 0.16f}, {0.76f, 0.16f}, {0, -0.85f}};
                 return std::min(d, Polygon(q, tip));
             }, Hex(0xEB5757));
         }},
        {"burst", 0.0f, [=](Painter& p) { p.Fill([](vec2 q) { return Polygon(q, Star({0, 0}, 0.95f, 0.55f, 10)); }, Hex(0xF2994A)); }},
        // The two faces of an upgrade button: a green key that can be bought
        // and a grey one that cannot (a lock or "MAX" says why, never colour alone).
        {"keyGreen", 0.36f, [=](Painter& p) { Key(p, Hex(0x2E8B45), Hex(0x49B85E), Hex(0x5FCB72)); }},
        {"keyGrey", 0.36f, [=](Painter& p) { Key(p, Hex(0x7D7D82), Hex(0xA9A9AE), Hex(0xB8B8BD)); }},
        // Tinted by its accent colour.
        {"keyWhite", 0.36f, [=](Painter& p) { Key(p, Hex(0xB4B4B4), Hex(0xEEEEEE), Hex(0xFFFFFF)); }},
        {"disc", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, -0.1f}, 0.8f); }, Rgba{0, 0, 0, 0.3f}, 14.0f);
             p.Fill([](vec2 q) { return Circle(q, {0, -0.03f}, 0.86f); }, Hex(0xC4C4C4));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.04f}, 0.84f); }, [](vec2 q) {
                 const float t = 0.93f + 0.07f * q.y;
                 return Rgba{t, t, t, 1};
             });
         }},
        {"handDown", 0.0f,
         [=](Painter& p) {
             const Rgba skin = Hex(0xFFD9B3), edge = Hex(0x8A5A3C);
             auto shape = [](vec2 q) {
                 q.y = -q.y;
                 float d = Box(q, {0.05f, -0.35f}, {0.45f, 0.42f}, 0.2f);
                 d = std::min(d, Box(q, {-0.12f, 0.35f}, {0.14f, 0.55f}, 0.13f));
                 d = std::min(d, Box(q, {-0.55f, -0.2f}, {0.18f, 0.28f}, 0.15f));
                 return d;
             };
             p.Fill([shape](vec2 q) { return shape(q) - 0.06f; }, edge);
             p.Fill(shape, skin);
         }},
        {"soundOn", 0.0f, [=](Painter& p) { Speaker(p, ink); SoundWaves(p, ink); }},
        {"soundOff", 0.0f, [=](Painter& p) { Speaker(p, Hex(0x9A9A9A)); Slash(p); }},
        {"musicOn", 0.0f, [=](Painter& p) { Note(p, ink); }},
        {"musicOff", 0.0f, [=](Painter& p) { Note(p, Hex(0x9A9A9A)); Slash(p); }},
        {"vibrateOn", 0.0f, [=](Painter& p) { Phone(p, ink); PhoneWaves(p, ink); }},
        {"vibrateOff", 0.0f, [=](Painter& p) { Phone(p, Hex(0x9A9A9A)); Slash(p); }},
        {"shadowOn", 0.0f,
         [=](Painter& p) {
             p.Fill([](vec2 q) { return Box(q / vec2(1.0f, 0.28f), {0.15f, -2.7f}, {0.75f, 0.4f}, 0.4f) * 0.28f; },
                    Rgba{0.1f, 0.1f, 0.15f, 0.45f}, 3.0f);
             Ball(p, Hex(0xF2994A));
         }},
        {"shadowOff", 0.0f, [=](Painter& p) { Ball(p, Hex(0xBDBDBD)); Slash(p); }},
        {"privacy", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> shield = {{0, 0.9f}, {0.72f, 0.62f}, {0.62f, -0.2f}, {0, -0.92f}, {-0.62f, -0.2f}, {-0.72f, 0.62f}};
             p.Fill([shield](vec2 q) { return Polygon(q, shield); }, white);
             p.Fill([](vec2 q) { return std::min(Segment(q, {-0.32f, 0.02f}, {-0.06f, -0.26f}, 0.1f),
                                                 Segment(q, {-0.06f, -0.26f}, {0.36f, 0.34f}, 0.1f)); }, Hex(0x2F80ED));
         }},
        {"moreGames", 0.0f,
         [=](Painter& p) {
             const Rgba tiles[] = {Hex(0xEB5757), Hex(0x27AE60), Hex(0x2F80ED), Hex(0xF2C94C)};
             for (int i = 0; i < 4; ++i) {
                 const vec2 c((i % 2) ? 0.45f : -0.45f, (i / 2) ? -0.45f : 0.45f);
                 p.Fill([c](vec2 q) { return Box(q, c, {0.36f, 0.36f}, 0.12f); }, tiles[i]);
             }
         }},
        {"back", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> arrow = {{-0.9f, 0}, {-0.1f, 0.75f}, {-0.1f, 0.3f}, {0.85f, 0.3f},
                                              {0.85f, -0.3f}, {-0.1f, -0.3f}, {-0.1f, -0.75f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"arrowRight", 0.0f,
         [=](Painter& p) {
             const std::vector<vec2> arrow = {{0.9f, 0}, {0.1f, 0.75f}, {0.1f, 0.3f}, {-0.85f, 0.3f},
                                              {-0.85f, -0.3f}, {0.1f, -0.3f}, {0.1f, -0.75f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"stamina", 0.0f,
         [=](Painter& p) {
             // A battery: the blocks a digger digs before it naps.
             p.Fill([](vec2 q) { return Box(q, {0, -0.05f}, {0.5f, 0.82f}, 0.14f); }, Hex(0x2D6A3E));
             p.Fill([](vec2 q) { return Box(q, {0, 0.86f}, {0.22f, 0.1f}, 0.05f); }, Hex(0x2D6A3E));
             p.Fill([](vec2 q) { return Box(q, {0, -0.05f}, {0.38f, 0.7f}, 0.08f); }, white);
             for (int i = 0; i < 3; ++i) {
                 const float y = -0.5f + 0.42f * static_cast<float>(i);
                 p.Fill([y](vec2 q) { return Box(q, {0, y}, {0.3f, 0.15f}, 0.05f); }, Hex(0x27AE60));
             }
         }},
        {"critical", 0.0f,
         [=](Painter& p) {
             // A target: where a critical hit lands.
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.9f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.66f); }, white);
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.42f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.18f); }, white);
         }},
        {"x2", 0.0f, [=](Painter& p) { MultiplierMark(p, 2); }},
        {"x3", 0.0f, [=](Painter& p) { MultiplierMark(p, 3); }},
        {"trophy", 0.0f,
         [=](Painter& p) {
             const Rgba gold = Hex(0xF7C331), dark = Hex(0xC98A12);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.52f, 0.42f}, 0.26f)) - 0.07f; }, dark);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.52f, 0.42f}, 0.26f)) - 0.07f; }, dark);
             p.Fill([](vec2 q) { return std::max(Circle(q, {0, 0.5f}, 0.56f), q.y - 0.75f); }, gold);
             p.Fill([](vec2 q) { return Box(q, {0, -0.25f}, {0.1f, 0.3f}, 0.03f); }, dark);
             p.Fill([](vec2 q) { return Box(q, {0, -0.72f}, {0.45f, 0.14f}, 0.06f); }, dark);
             p.Fill([](vec2 q) { return Circle(q, {-0.2f, 0.55f}, 0.1f); }, Rgba{1, 1, 1, 0.6f});
         }},
    };
}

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
    if (tables == 0 || 12 + 16 * tables > f.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint64_t offset = BigEndian32(f, 12 + 16 * i + 8), length = BigEndian32(f, 12 + 16 * i + 12);
        if (offset + length > f.size()) return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Plain values in and out of the cache, in this machine's byte order (the
// key ties a cache to this build anyway).
class CacheWriter {
public:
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
    texture_.rgba.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
    sprites_.clear();
    DrawSprites();
    const bool regular = BakeFont(regularFont, false, kFontTop);
    const bool bold = BakeFont(boldFont, true, kFontTop + (kAtlasHeight - kFontTop) / 2);
    hasFonts_ = regular;
    if (!bold && regular) glyphs_[1] = glyphs_[0];
    ++texture_.revision;
    return hasFonts_;
}

uint64_t UiAtlas::CacheKey(const std::string& regularFont, const std::string& boldFont) {
    const uint64_t code = STRATUM_UI_ATLAS_SOURCE_HASH;
    const int32_t sizes[] = {kAtlasWidth, kAtlasHeight, kCell, kPad, kFontTop, static_cast<int32_t>(BakeSize)};
    uint64_t key = Checksum(0x5354524154554dull, &code, sizeof code);
    key = Checksum(key, &kCacheVersion, sizeof kCacheVersion);
    key = Checksum(key, sizes, sizeof sizes);
    for (const std::string* font : {&regularFont, &boldFont}) {
        std::vector<unsigned char> bytes;
        if (!ReadFile(*font, bytes)) return 0;
        key = Checksum(key, bytes.data(), bytes.size());
    }
    return key == 0 ? 1 : key;
}

bool UiAtlas::BuildCached(const std::filesystem::path& cacheFile, const std::string& regularFont,
                          const std::string& boldFont) {
    fromCache_ = false;
    const uint64_t key = CacheKey(regularFont, boldFont);
    if (key != 0 && ReadCache(cacheFile, key)) {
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
bool UiAtlas::ReadCache(const std::filesystem::path& file, uint64_t key) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(file, bytes)) return false;
    constexpr size_t kTail = sizeof(uint64_t) + sizeof kCacheMagic;
    if (bytes.size() < sizeof kCacheMagic + kTail) return false;
    CacheReader head(bytes.data(), bytes.size());
    char magic[8] = {};
    uint64_t storedKey = 0;
    if (!head.GetBytes(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
        !head.Get(storedKey)) {
        Log::Warning("ui", "the UI atlas cache {} is not one; building the atlas again", file.string());
        return false;
    }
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
    read.texture_.revision = texture_.revision + 1;
    *this = std::move(read);
    return true;
}

bool UiAtlas::WriteCache(const std::filesystem::path& file, uint64_t key) const {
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
    w.Put(Checksum(key, w.bytes.data(), w.bytes.size()));
    w.PutBytes(kCacheMagic, sizeof kCacheMagic);

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Written aside and renamed, so a reader never sees half a file.
    const std::filesystem::path scratch = file.string() + ".part";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(scratch, error);
            return false;
        }
    }
    std::filesystem::rename(scratch, file, error);
    if (!error) return true;
    std::filesystem::remove(scratch, error);
    return false;
}

void UiAtlas::DrawSprites() {
    // A white block for plain rectangles, at the very start.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* px = &texture_.rgba[(static_cast<size_t>(y) * kAtlasWidth + x) * 4];
            px[0] = px[1] = px[2] = px[3] = 255;
        }
    whiteUv_ = {4.0f / kAtlasWidth, 4.0f / kAtlasHeight};
    SpriteRegion white;
    white.uvMin = {1.0f / kAtlasWidth, 1.0f / kAtlasHeight};
    white.uvMax = {7.0f / kAtlasWidth, 7.0f / kAtlasHeight};
    white.size = {6, 6};
    sprites_["white"] = white;

    int col = 0, row = 0;
    const int perRow = (kAtlasWidth - 16) / (kCell + kPad);
    for (const SpriteDef& def : SpriteDefs()) {
        Painter painter(kCell);
        def.paint(painter);
        const int ox = 16 + col * (kCell + kPad), oy = kPad + row * (kCell + kPad);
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

bool UiAtlas::BakeFont(const std::string& path, bool bold, int top) {
    std::vector<unsigned char> ttf;
    if (!ReadFile(path, ttf)) {
        Log::Warning("ui", "font file {} cannot be read; text is not drawn", path);
        return false;
    }
    stbtt_fontinfo info;
    if (!LooksLikeFont(ttf) || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Warning("ui", "font file {} is not a TrueType font; text is not drawn", path);
        return false;
    }
    const int height = (kAtlasHeight - kFontTop) / 2;
    std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasWidth) * height);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, bitmap.data(), kAtlasWidth, height, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pack, 1, 1);
    // ASCII, Latin-1 and Cyrillic cover every text the game shows.
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 96}, {0x400, 96}, {0x2013, 2}, {0x2022, 1}, {0x2026, 1}, {0x00D7, 1}};
    std::vector<std::vector<stbtt_packedchar>> packed;
    bool ok = true;
    for (const Range& r : ranges) {
        packed.emplace_back(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, BakeSize, r.first, r.count, packed.back().data())) ok = false;
    }
    stbtt_PackEnd(&pack);
    if (!ok) Log::Warning("ui", "font {} did not fit the atlas completely", path);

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
            g.offset = {c.xoff, c.yoff};
            g.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            g.advance = c.xadvance;
            glyphs[static_cast<uint32_t>(ranges[ri].first + i)] = g;
        }
    return true;
}

const SpriteRegion* UiAtlas::Sprite(std::string_view name) const {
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
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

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
