/*
 * Composes the icon on the CPU by painting named sprites over one another, back to front, and
 * turns the result into bytes. Draw looks up each layer's sprite by name in the game's sheet, Over
 * scales, places and blends it on a float canvas, and Byte converts the channels at the very end,
 * so rounding does not build up between layers.
 */
#include "shell/GameIcon.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/ui/SpritePainter.h"
#include "ui/GameSprites.h"

namespace stratum {
namespace {

struct Layer {
    std::string_view sprite;
    float scale;   // of the icon's side
    float cx, cy;  // centre, as a fraction of the side from the top left
    engine::Color tint{1, 1, 1, 1};
};

// Paints `layer` at its own size (the sprites are distance fields, sharp at
// any size) and lays it over `canvas` (straight alpha), tinted.
void Over(std::vector<engine::Color>& canvas, int size, const engine::SpriteDef& def, const Layer& layer) {
    // At size 64 the pickaxe is 47.36 pixels wide, rounded to 47, and starts at 30.08 - 23.5 =
    // 6.58, so at 7. The minimum of 1 keeps a tiny icon from asking for an empty sprite.
    const int side = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * layer.scale)));
    engine::SpritePainter painter(side);
    def.paint(painter);
    const int x0 = static_cast<int>(std::lround(static_cast<float>(size) * layer.cx - side / 2.0f));
    const int y0 = static_cast<int>(std::lround(static_cast<float>(size) * layer.cy - side / 2.0f));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int cx = x0 + x, cy = y0 + y;
            // Rounding can push a sprite's edge past the canvas; such pixels are dropped.
            if (cx < 0 || cy < 0 || cx >= size || cy >= size) continue;
            const engine::Color& src = painter.Pixels()[static_cast<size_t>(y) * side + x];
            engine::Color& dst = canvas[static_cast<size_t>(cy) * size + cx];
            // Colours are weighted by alpha and divided by outA, since they are stored
            // unmultiplied. Over an empty pixel this leaves the tinted source colour as it is;
            // where both alphas are 0 the skip avoids dividing by zero.
            const float a = src.a, outA = a + dst.a * (1.0f - a);
            if (outA <= 0.0f) continue;
            dst.r = (src.r * layer.tint.r * a + dst.r * dst.a * (1.0f - a)) / outA;
            dst.g = (src.g * layer.tint.g * a + dst.g * dst.a * (1.0f - a)) / outA;
            dst.b = (src.b * layer.tint.b * a + dst.b * dst.a * (1.0f - a)) / outA;
            dst.a = outA;
        }
}

// Clamped first, so a value beyond 1 cannot wrap round in a byte; 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<uint8_t> GameIcon::Draw(int size) {
    const Layer layers[] = {
        {"panel", 1.0f, 0.5f, 0.5f, {0.17f, 0.4f, 0.27f, 1}},
        {"panel", 0.84f, 0.5f, 0.5f, {0.37f, 0.68f, 0.31f, 1}},
        {"pickaxe", 0.74f, 0.47f, 0.47f},
        {"coin", 0.36f, 0.72f, 0.72f},
    };
    const engine::SpriteSheet sheet = GameSprites();
    std::vector<engine::Color> canvas(static_cast<size_t>(size) * size, engine::Color{0, 0, 0, 0});
    // The order of `layers` is the order of painting, and a name the sheet does not hold draws
    // nothing.
    for (const Layer& layer : layers)
        for (const engine::SpriteDef& def : sheet.sprites)
            if (def.name == layer.sprite) Over(canvas, size, def, layer);
    std::vector<uint8_t> rgba(canvas.size() * 4);
    for (size_t i = 0; i < canvas.size(); ++i) {
        rgba[i * 4] = Byte(canvas[i].r);
        rgba[i * 4 + 1] = Byte(canvas[i].g);
        rgba[i * 4 + 2] = Byte(canvas[i].b);
        rgba[i * 4 + 3] = Byte(canvas[i].a);
    }
    return rgba;
}

}  // namespace stratum
