/*
 * Turns the root canvases of a world into flat lists of coloured, textured triangles that all
 * sample one atlas. A walk down the object tree hands on alpha and the layout frame, while a
 * shared context carries the button effects' scale and shift and the output vector to which images
 * and texts append. Build regenerates everything, Refresh reuses a canvas's kept vertices until an
 * epoch, the atlas or a running animation makes them stale, and Widgets does the same walk for the
 * list of laid-out items and discards the vertices.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/scene/DrawEpoch.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiAtlas.h"

namespace engine {
namespace {

// Lives for the walk of one canvas. Draw changes scale and shift on the way down and restores them
// before it returns, so a sibling never inherits a button's movement.
struct Context {
    const Canvas& canvas;
    const UiAtlas& atlas;
    std::vector<UiVertex>& out;
    // When set, each text drawn is also listed here.
    std::vector<UiRenderer::LaidOutWidget>* widgets = nullptr;
    int drawn = 0;
    // A shaking or swelling button was drawn: its effect moves with the clock.
    bool animated = false;
    // Where a pressed or shaking button above has moved what is drawn:
    // canvas position p lands at p * scale + shift.
    float scale = 1.0f;
    glm::vec2 shift{0.0f};
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// One quad: canvas-space corners (y up) and atlas UVs (v down).
// A colour whose alpha byte is 0 leaves every pixel as it was: not drawn.
void Quad(Context& c, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color) {
    // Drops empty and inverted rectangles, which callers rely on: a fill of 0, a nine-slice cell
    // with no inset and a glyph without size all end here.
    if (max.x <= min.x || max.y <= min.y) return;
    const uint8_t a = Byte(color.a);
    if (a == 0) return;
    min = min * c.scale + c.shift;
    max = max * c.scale + c.shift;
    const glm::vec2 tl = c.canvas.CanvasToScreen({min.x, max.y});
    const glm::vec2 br = c.canvas.CanvasToScreen({max.x, min.y});
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b);
    const UiVertex v0{tl.x, tl.y, uvMin.x, uvMin.y, r, g, b, a};
    const UiVertex v1{br.x, tl.y, uvMax.x, uvMin.y, r, g, b, a};
    const UiVertex v2{br.x, br.y, uvMax.x, uvMax.y, r, g, b, a};
    const UiVertex v3{tl.x, br.y, uvMin.x, uvMax.y, r, g, b, a};
    c.out.insert(c.out.end(), {v0, v1, v2, v0, v2, v3});
}

void Triangle(Context& c, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 u0, glm::vec2 u1, glm::vec2 u2,
              const Color& color) {
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    if (a == 0) return;
    for (auto [p, u] : {std::pair{p0, u0}, std::pair{p1, u1}, std::pair{p2, u2}}) {
        const glm::vec2 s = c.canvas.CanvasToScreen(p);
        c.out.push_back({s.x, s.y, u.x, u.y, r, g, b, a});
    }
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }

// The atlas UV of point `t` (0..1, y up) of a sprite: v grows downward in
// the atlas, y upward on the canvas.
glm::vec2 UvAt(const SpriteRegion& sprite, glm::vec2 t) {
    return glm::vec2(sprite.uvMin.x + (sprite.uvMax.x - sprite.uvMin.x) * t.x,
                     sprite.uvMax.y + (sprite.uvMin.y - sprite.uvMax.y) * t.y);
}

// A nine-sliced sprite over min..max; `cornerScale` canvas units per atlas
// pixel of its corners.
void Sliced(Context& c, const SpriteRegion& sprite, glm::vec2 min, glm::vec2 max, glm::vec2 cornerScale,
            const Color& color) {
    // UVs are asked for in sprite fractions with y up, like the canvas; the flip to the atlas's
    // downward v happens in UvAt alone.
    const auto uvAt = [&sprite](glm::vec2 t) { return UvAt(sprite, t); };
    const glm::vec4 b = sprite.border;  // left, bottom, right, top in atlas pixels
    glm::vec2 lo(b.x, b.y), hi(b.z, b.w);
    lo *= cornerScale;
    hi *= cornerScale;
    // One factor serves both axes, so corners keep their proportions. Insets of 30 + 30 on a
    // rectangle 40 high give 40 / 60, and each corner shrinks to 20. The 1e-3 floor keeps a sprite
    // without insets from dividing by zero.
    const glm::vec2 size = max - min;
    // Corners never overlap: shrink them on a small rectangle.
    const float shrink = std::min({1.0f, size.x / std::max(lo.x + hi.x, 1e-3f), size.y / std::max(lo.y + hi.y, 1e-3f)});
    lo *= shrink;
    hi *= shrink;
    const float xs[4] = {min.x, min.x + lo.x, max.x - hi.x, max.x};
    const float ys[4] = {min.y, min.y + lo.y, max.y - hi.y, max.y};
    // The texture cuts use the full insets, not the shrunken ones, so a small rectangle shows
    // whole corners scaled down rather than cropped ones.
    const glm::vec2 t0(0, 0), t1(b.x / sprite.size.x, b.y / sprite.size.y),
        t2(1 - b.z / sprite.size.x, 1 - b.w / sprite.size.y), t3(1, 1);
    const float us[4] = {t0.x, t1.x, t2.x, t3.x}, vs[4] = {t0.y, t1.y, t2.y, t3.y};
    // Quad pairs its first UV with the top-left corner, hence the upper row vs[yi + 1] there and
    // the lower row vs[yi] in the second.
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            Quad(c, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, uvAt({us[xi], vs[yi + 1]}), uvAt({us[xi + 1], vs[yi]}),
                 color);
}

void DrawImage(Context& c, const Image& image, const Rect& rect, glm::vec2 scale, const Color& color) {
    // An unnamed sprite and a name the atlas lacks both fall back to the white block, so the image
    // shows as a plain rectangle; without that block nothing is drawn.
    const SpriteRegion* sprite = image.sprite->empty() ? c.atlas.Sprite("white") : c.atlas.Sprite(image.sprite.Get());
    if (!sprite) sprite = c.atlas.Sprite("white");
    if (!sprite) return;
    glm::vec2 min = rect.min, max = rect.Max();
    // Fits the sprite inside the rectangle and centres it. A 100 x 50 sprite has aspect 2; in a
    // 300 x 100 rectangle, 3 > 2, so the width becomes 200 with 50 left free on each side.
    if (image.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        glm::vec2 size = rect.size;
        if (size.x / size.y > aspect) size.x = size.y * aspect; else size.y = size.x / aspect;
        min = rect.Center() - size * 0.5f;
        max = min + size;
    }
    // Records the layout position, without the button's scale and shift, which Quad applies later.
    // The entry points at the live component, so it must not outlast it.
    if (c.widgets) c.widgets->push_back({&image, nullptr, rect, Rect{min, max - min}, color.a, 0.0f, Rect{min, max - min}});
    const auto uvAt = [sprite](glm::vec2 t) { return UvAt(*sprite, t); };
    const float fill = std::clamp(image.fillAmount.Get(), 0.0f, 1.0f);
    switch (image.type) {
        case ImageType::Simple: Quad(c, min, max, uvAt({0, 1}), uvAt({1, 0}), color); break;
        // Rectangle and UVs are cut at the same fraction, so the sprite is uncovered rather than
        // squeezed: fill 0.25 of 200 units draws the left 50 with the left quarter of the sprite.
        case ImageType::FilledHorizontal:
            Quad(c, min, {min.x + (max.x - min.x) * fill, max.y}, uvAt({0, 1}), uvAt({fill, 0}), color);
            break;
        case ImageType::FilledVertical:
            Quad(c, min, {max.x, min.y + (max.y - min.y) * fill}, uvAt({0, fill}), uvAt({1, 0}), color);
            break;
        // A fan of triangles around the centre. Fill 1 gives 48 segments of 7.5 degrees, fill 0.25
        // gives 12 of the same width.
        case ImageType::FilledRadial: {
            // Clockwise from the top, like a clock hand.
            const int segments = std::max(1, static_cast<int>(std::ceil(fill * 48.0f)));
            const glm::vec2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
            // Angle 0 points up and grows clockwise because sine feeds x and cosine y. At 45
            // degrees both are 0.707, k is 1.414 and the point is the corner (1, 1). The larger of
            // the two never falls below about 0.707, so the division holds.
            auto point = [&](float a) {
                const glm::vec2 d(std::sin(a), std::cos(a));
                const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));  // out to the square's edge
                return glm::vec2(d * k);
            };
            // The segment count is at least 1, so the test on fill is what keeps an empty dial
            // from adding a triangle.
            for (int i = 0; i < segments && fill > 0.0f; ++i) {
                const float a0 = 6.2831853f * fill * static_cast<float>(i) / static_cast<float>(segments);
                const float a1 = 6.2831853f * fill * static_cast<float>(i + 1) / static_cast<float>(segments);
                const glm::vec2 d0 = point(a0), d1 = point(a1);
                Triangle(c, center, center + d0 * half, center + d1 * half, uvAt({0.5f, 0.5f}),
                         uvAt(d0 * 0.5f + 0.5f), uvAt(d1 * 0.5f + 0.5f), color);
            }
            break;
        }
        case ImageType::Sliced: Sliced(c, *sprite, min, max, image.cornerScale.Get() * scale, color); break;
    }
    (void)Lerp;
}

// Where a line `width` wide starts in `rect`, by the text's alignment.
float LineStart(const Text& text, const Rect& rect, float width) {
    return text.alignment == TextAlign::Left    ? rect.min.x
           : text.alignment == TextAlign::Right ? rect.Max().x - width
                                                : rect.Center().x - width * 0.5f;
}

// `objectScale`: canvas units per unit of the text's own layout, so a scaled
// label shrinks with its rectangle.
// `plate`: the backdrop's colour as drawn (transparent: none).
void DrawText(Context& c, const Text& text, const Rect& rect, glm::vec2 objectScale, const Color& color,
              const Color& plate) {
    // The scale test must precede the division by objectScale below.
    if (!c.atlas.HasFonts() || text.text->empty() || objectScale.x <= 0.0f || objectScale.y <= 0.0f) return;
    // The rectangle in the text's own units, so fitting and wrapping do not depend on the object's
    // scale: 100 canvas units at scale 0.5 wrap as 200.
    const glm::vec2 own = rect.size / objectScale;
    const float fontSize = TextLayout::ShownFontSize(text, c.atlas, own.x, own.y);
    // Font size 32 at object scale 1 gives 32 / 64 = 0.5, so a glyph 40 atlas pixels wide covers
    // 20 canvas units.
    const glm::vec2 scale = objectScale * (fontSize / UiAtlas::BakeSize);  // canvas units per atlas pixel
    const float lineHeight = c.atlas.LineHeight() * scale.y;
    const std::vector<std::string_view> lines = TextLayout::Lines(text, c.atlas, own.x, fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The first baseline, so the block sits centred in the rectangle.
    float baseline = rect.Center().y + blockHeight * 0.5f - c.atlas.Ascent() * scale.y -
                     (lineHeight - c.atlas.Ascent() * scale.y) * 0.15f;
    // Each line's start, measured once for the ink box and every outline pass.
    std::vector<float> starts;
    starts.reserve(lines.size());
    // Starts inside out, so the first line sets both edges.
    float left = rect.Max().x, right = rect.min.x, widest = 0.0f;
    for (std::string_view line : lines) {
        const float width = c.atlas.MeasureLine(line, fontSize, text.bold) * objectScale.x;
        const float x = LineStart(text, rect, width);
        starts.push_back(x);
        left = std::min(left, x);
        right = std::max(right, x + width);
        widest = std::max(widest, width);
    }
    const float top = rect.Center().y + blockHeight * 0.5f;
    const Rect ink{{left, top - blockHeight}, {std::max(0.0f, right - left), blockHeight}};
    // Round-ended, a little wider than the widest line and taller than the
    // lines, so descenders stay on it.
    const bool plated = plate.a > 0.001f;
    const float padX = fontSize * 0.35f * objectScale.x, padY = fontSize * 0.08f * objectScale.y;
    const float x = LineStart(text, rect, widest);
    // The lower edge works out to top - blockHeight - padY, the same margin as above the block.
    const glm::vec2 plateMin{x - padX, top + padY - blockHeight - 2.0f * padY}, plateMax{x + widest + padX, top + padY};
    // Listed before the test on the text's own alpha, so a text with only its plate visible still
    // appears.
    if (c.widgets)
        c.widgets->push_back({&text, &text, rect, ink, color.a, fontSize * objectScale.y,
                              plated ? Rect{plateMin, plateMax - plateMin} : ink});
    // The huge corner scale makes Sliced shrink the corners to fit. With insets of 10 pixels on a
    // 200 x 40 plate they ask for 10000 units each, the factor is 40 / 20000 = 0.002, and each
    // ends at 20, half the height: round ends at any size.
    if (plated)
        if (const SpriteRegion* pill = c.atlas.Sprite("pill")) Sliced(c, *pill, plateMin, plateMax, glm::vec2(1e3f), plate);
    if (color.a <= 0.001f) return;
    // Draws every line once, moved by `offset`; the outline and the text itself share it and so
    // use the same glyph positions.
    auto pass = [&](glm::vec2 offset, const Color& tint) {
        float y = baseline;
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string_view line = lines[k];
            float x = starts[k];
            for (size_t i = 0; i < line.size();) {
                const Glyph* g = c.atlas.GetGlyph(NextCodepoint(line, i), text.bold);
                // NextCodepoint has already moved `i`, so a character without a glyph is skipped,
                // taking no width, and the loop still ends.
                if (!g) continue;
                // Glyph offsets run downward while canvas y runs upward, hence the subtraction.
                const glm::vec2 topLeft(x + g->offset.x * scale.x, y - g->offset.y * scale.y);
                const glm::vec2 min(topLeft.x, topLeft.y - g->size.y * scale.y);
                const glm::vec2 max(topLeft.x + g->size.x * scale.x, topLeft.y);
                Quad(c, min + offset, max + offset, g->uvMin, g->uvMax, tint);
                x += g->advance * scale.x;
            }
            y -= lineHeight;
        }
    };
    if (text.outline) {
        // The 1.5 minimum holds up to a font size of about 33; at 40 the outline is 1.8 units.
        const glm::vec2 o = std::max(1.5f, fontSize * 0.045f) * objectScale;
        const Color shade{0.12f, 0.09f, 0.07f, color.a * 0.85f};
        // Four sides plus a second, longer copy below, which makes the lower edge heavier. They
        // are appended before the text so that it lands on top.
        for (glm::vec2 d : {glm::vec2(o.x, 0), glm::vec2(-o.x, 0), glm::vec2(0, o.y), glm::vec2(0, -o.y), glm::vec2(0, -o.y * 1.6f)})
            pass(d, shade);
    }
    pass({0, 0}, color);
}

// `parentFrame`: the frame `o` lays out in. Frames are handed down the walk,
// so each node's is computed once per build rather than by a climb to the
// canvas for every node (and twice, for its rectangle and its scale).
void Draw(Context& c, GameObject& o, float parentAlpha, const RectTransform::Frame& parentFrame) {
    if (!o.ActiveInHierarchy()) return;
    float alpha = parentAlpha;
    if (const auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    // Ends the whole subtree, so a button inside a faded-out group does not mark the canvas as
    // animated either.
    if (alpha <= 0.001f) return;
    const float outerScale = c.scale;
    const glm::vec2 outerShift = c.shift;
    const RectTransform::Frame frame = RectTransform::ChildFrame(o, parentFrame);
    if (o.GetComponent<RectTransform>()) {
        const Rect rect = frame.CanvasRect();
        const glm::vec2 scale = frame.scale;
        // Colours only the graphics on this same object; children receive the alpha and the
        // movement, not the tint.
        Color tint{1, 1, 1, 1};
        if (const auto* button = o.GetComponent<Button>()) {
            // The button and everything on it move about the button's centre.
            const Button::Effect m = button->CurrentEffect();
            if (button->Animating()) c.animated = true;
            tint = button->CurrentTint();
            const Color& red = button->refusedTint;
            // Blends towards the refused tint: flash 0 leaves the colour alone, 1 replaces it.
            tint = {tint.r + (red.r - tint.r) * m.flash, tint.g + (red.g - tint.g) * m.flash,
                    tint.b + (red.b - tint.b) * m.flash, tint.a + (red.a - tint.a) * m.flash};
            const glm::vec2 centre = rect.Center();
            c.scale = outerScale * m.scale;
            // Scales about the centre, then applies whatever an outer button did. With no outer
            // effect, centre 100 and scale 0.9, the shift is 100 - 90 = 10: point 100 stays put
            // and 150 lands at 145.
            c.shift = outerScale * (centre - centre * m.scale + m.offset) + outerShift;
        }
        for (const auto& comp : o.Components()) {
            if (!comp->IsAlive() || !comp->Enabled()) continue;
            const auto* graphic = dynamic_cast<const Graphic*>(comp.get());
            if (!graphic) continue;
            const Color& own = graphic->color;
            const Color color{own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a * alpha};
            const auto* text = dynamic_cast<const Text*>(graphic);
            const Color& back = text ? text->backdrop.Get() : Color{0, 0, 0, 0};
            const Color plate{back.r * tint.r, back.g * tint.g, back.b * tint.b, back.a * tint.a * alpha};
            // A text with invisible letters goes on if its backdrop shows; for other graphics the
            // plate is transparent and their own alpha decides.
            if (color.a <= 0.001f && plate.a <= 0.001f) continue;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                if (color.a <= 0.001f) continue;
                DrawImage(c, *image, rect, scale, color);
            }
            if (text) DrawText(c, *text, rect, scale, color, plate);
            ++c.drawn;
        }
    }
    // Children follow their parent in the vertex list, and so draw over it, while the button's
    // scale and shift are still in force.
    for (Transform* child : o.transform().Children()) Draw(c, child->gameObject(), alpha, frame);
    c.scale = outerScale;
    c.shift = outerShift;
}

// One root canvas and everything in it; `widgets`, when given, also lists
// what is drawn.
Context DrawCanvas(Canvas& canvas, const UiAtlas& atlas, std::vector<UiVertex>& out,
                   std::vector<UiRenderer::LaidOutWidget>* widgets = nullptr) {
    Context c{canvas, atlas, out};
    c.widgets = widgets;
    const Transform* parent = canvas.transform().Parent();
    const auto* rt = canvas.gameObject().GetComponent<RectTransform>();
    // Starts from the parent's alpha, not the canvas's own, because Draw multiplies in the
    // canvas's own group; asking for it here would count it twice.
    Draw(c, canvas.gameObject(), parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f,
         rt ? rt->ParentFrame() : RectTransform::Frame{});
    return c;
}

}  // namespace

int UiRenderer::Build(World& world, const UiAtlas& atlas, std::vector<UiVertex>& out) {
    int drawn = 0;
    // Appends to `out` without clearing it, as Refresh does too.
    for (Canvas* canvas : Canvas::RootCanvases(world)) drawn += DrawCanvas(*canvas, atlas, out).drawn;
    return drawn;
}

bool UiRenderer::Current(const Kept& kept, const UiAtlas& atlas) {
    // An animated canvas is never current, since its effects move with the clock and not with an
    // epoch. The revision is compared as well as the address because the same atlas object can get
    // a new texture.
    return kept.layoutEpoch == LayoutEpoch::Current() && kept.drawEpoch == DrawEpoch::Current() && !kept.animated &&
           kept.atlas == &atlas && kept.atlasRevision == atlas.Texture().revision;
}

void UiRenderer::BuildCanvas(Canvas& canvas, const UiAtlas& atlas, Kept& kept) {
    kept.vertices.clear();
    const Context c = DrawCanvas(canvas, atlas, kept.vertices);
    kept.canvas = canvas.InstanceId();
    // Stamped after the walk, so an epoch that advances during it does not make the result stale
    // at once.
    kept.layoutEpoch = LayoutEpoch::Current();
    kept.drawEpoch = DrawEpoch::Current();
    kept.atlas = &atlas;
    kept.atlasRevision = atlas.Texture().revision;
    kept.animated = c.animated;
    kept.drawn = c.drawn;
}

int UiRenderer::Refresh(World& world, const UiAtlas& atlas, std::vector<UiVertex>& out) {
    std::vector<Kept> next;
    rebuilt_ = 0;
    int drawn = 0;
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        // Matched by instance id, so a canvas keeps its vertices even when the order of the root
        // canvases changes.
        const auto found = std::find_if(kept_.begin(), kept_.end(),
                                        [id = canvas->InstanceId()](const Kept& k) { return k.canvas == id; });
        Kept kept = found != kept_.end() ? std::move(*found) : Kept{};
        if (found == kept_.end() || !Current(kept, atlas)) {
            BuildCanvas(*canvas, atlas, kept);
            ++rebuilt_;
        }
        out.insert(out.end(), kept.vertices.begin(), kept.vertices.end());
        drawn += kept.drawn;
        next.push_back(std::move(kept));
    }
    // Only canvases met in this call were moved into `next`, so the geometry of vanished ones is
    // released here.
    kept_ = std::move(next);
    return drawn;
}

std::vector<UiRenderer::LaidOutWidget> UiRenderer::Widgets(World& world, const UiAtlas& atlas) {
    std::vector<LaidOutWidget> widgets;
    std::vector<UiVertex> scratch;
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        // The vertices are only a by-product here; sharing the walk with Build keeps the list in
        // step with what is drawn.
        DrawCanvas(*canvas, atlas, scratch, &widgets);
        scratch.clear();
    }
    return widgets;
}

}  // namespace engine
