// The game's icons, painted layer by layer: each sprite is a list of
// distance fields and colours in its cell's -1..1 space (y up).
#include "ui/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/math/Color.h"
#include "engine/ui/SpriteShapes.h"
#include "ui/GameSpritesSourceHash.h"

namespace stratum {
namespace {

using engine::Color;
using engine::SpritePainter;
using engine::shapes::Box;
using engine::shapes::Circle;
using engine::shapes::Hex;
using engine::shapes::Polygon;
using engine::shapes::Segment;
using engine::shapes::Star;
using glm::vec2;

// Strokes several icons share.

// A pressable key with its soft shadow baked in below it (a tint leaves the
// shadow dark), a darker lip and a face lit from above.
void Key(SpritePainter& p, Color lip, Color face, Color light) {
    // The three boxes are offset so that the lip shows at the bottom: it reaches down to y = -0.86
    // and the face to -0.73, leaving a 0.13 strip. At the top the face ends at 0.83, just over the
    // lip's 0.82, and hides it.
    p.Fill([](vec2 q) { return Box(q, {0, -0.1f}, {0.8f, 0.78f}, 0.5f); }, Color{0, 0, 0, 0.3f}, 14.0f);
    p.Fill([](vec2 q) { return Box(q, {0, -0.02f}, {0.86f, 0.84f}, 0.52f); }, lip);
    p.Fill([](vec2 q) { return Box(q, {0, 0.05f}, {0.86f, 0.78f}, 0.5f); },
           [face, light](vec2 q) {
               // Maps y from -1..1 to a blend of 0..1, so the face goes from its base colour below
               // to the light one above. The face itself covers about 0.14 to 0.92 of that blend;
               // the clamp holds the colour steady for points outside the cell.
               const float t = std::clamp(0.5f + 0.5f * q.y, 0.0f, 1.0f);
               return Color{face.r + (light.r - face.r) * t, face.g + (light.g - face.g) * t,
                           face.b + (light.b - face.b) * t, 1};
           });
}
// Strikes an icon out. Call it after the icon's own strokes, since it has to lie on top: the wide
// white stroke goes first and the red one over it leaves a white rim of 0.07 on both sides, which
// separates the bar from the shape below.
void Slash(SpritePainter& p) {
    p.Fill([](vec2 q) { return Segment(q, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.16f); }, Color{1, 1, 1, 1});
    p.Fill([](vec2 q) { return Segment(q, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.09f); }, Hex(0xEB5757));
}
void Speaker(SpritePainter& p, Color c) {
    p.Fill([](vec2 q) { return Box(q, {-0.62f, 0}, {0.18f, 0.24f}, 0.05f); }, c);
    // The cone's narrow end starts at x = -0.5, inside the box whose right edge is at -0.44, so
    // the two pieces join without a gap.
    const std::vector<vec2> cone = {{-0.5f, 0.24f}, {-0.05f, 0.62f}, {-0.05f, -0.62f}, {-0.5f, -0.24f}};
    p.Fill([cone](vec2 q) { return Polygon(q, cone); }, c);
}
void SoundWaves(SpritePainter& p, Color c) {
    // Each wave is a ring cut down to a wedge. abs(circle) - 0.07 makes a band 0.14 wide around
    // the radius, and max with the second term keeps the points where |y| is at most x + 0.05, a
    // quarter turn opening to the right. The bands run from 0.28 to 0.42 and from 0.58 to 0.72.
    for (float r : {0.35f, 0.65f})
        p.Fill([r](vec2 q) { return std::max(std::abs(Circle(q, {-0.05f, 0}, r)) - 0.07f, std::abs(q.y) - (q.x + 0.05f)); }, c);
}
void Note(SpritePainter& p, Color c) {
    // Dividing q squashes the circle into an ellipse, 0.24 wide and 0.192 high from its centre.
    // The centre is given in the divided space, so -0.75 lands at y = -0.6, where the stem begins.
    // Multiplying by 0.8 scales the distance back, so that it is not overstated along the squashed
    // axis.
    p.Fill([](vec2 q) { return Circle(q / vec2(1.0f, 0.8f), {-0.38f, -0.75f}, 0.24f) * 0.8f; }, c);
    p.Fill([](vec2 q) { return Circle(q / vec2(1.0f, 0.8f), {0.42f, -0.55f}, 0.24f) * 0.8f; }, c);
    p.Fill([](vec2 q) { return Segment(q, {-0.16f, -0.6f}, {-0.16f, 0.62f}, 0.07f); }, c);
    p.Fill([](vec2 q) { return Segment(q, {0.64f, -0.42f}, {0.64f, 0.78f}, 0.07f); }, c);
    // The beam's ends at -0.23 and 0.71 are the outer edges of the two stems, each 0.07 from its
    // stem's centre line, so nothing sticks out at the corners.
    const std::vector<vec2> beam = {{-0.23f, 0.5f}, {0.71f, 0.68f}, {0.71f, 0.9f}, {-0.23f, 0.72f}};
    p.Fill([beam](vec2 q) { return Polygon(q, beam); }, c);
}
void Phone(SpritePainter& p, Color c) {
    p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.34f, 0.62f}, 0.1f); }, c);
    // The screen sits 0.04 above the middle, which leaves 0.20 of body below it and 0.12 above.
    p.Fill([](vec2 q) { return Box(q, {0, 0.04f}, {0.24f, 0.46f}, 0.04f); }, Color{1, 1, 1, 1});
}
void PhoneWaves(SpritePainter& p, Color c) {
    // Both sides come from the same numbers, mirrored by the sign of x. The outer strokes are
    // shorter, so the marks fade away from the phone.
    for (float side : {-1.0f, 1.0f}) {
        p.Fill([side](vec2 q) { return Segment(q, {side * 0.55f, 0.3f}, {side * 0.55f, -0.3f}, 0.06f); }, c);
        p.Fill([side](vec2 q) { return Segment(q, {side * 0.75f, 0.18f}, {side * 0.75f, -0.18f}, 0.06f); }, c);
    }
}
void Ball(SpritePainter& p, Color c) {
    // The ball ends at y = -0.35, which leaves the lower part of the cell free for the ground
    // shadow that "shadowOn" paints before it.
    p.Fill([](vec2 q) { return Circle(q, {-0.05f, 0.2f}, 0.55f); }, c);
    p.Fill([](vec2 q) { return Circle(q, {-0.25f, 0.4f}, 0.15f); }, Color{1, 1, 1, 0.55f});
}
// An orange badge with a white "x2" or "x3" drawn in strokes.
void MultiplierMark(SpritePainter& p, int digit) {
    const Color white{1, 1, 1, 1};
    p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.94f); }, Hex(0xE2721B));
    p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.84f); }, Hex(0xF2994A));
    // min joins the two crossing strokes into one shape, filled in a single pass.
    p.Fill([](vec2 q) { return std::min(Segment(q, {-0.62f, 0.18f}, {-0.22f, -0.28f}, 0.08f),
                                        Segment(q, {-0.62f, -0.28f}, {-0.22f, 0.18f}, 0.08f)); }, white);
    const vec2 c(0.3f, 0.0f);
    // Two is tested for; any other digit is drawn as a three.
    if (digit == 2) {
        p.Fill([c](vec2 q) {
            const vec2 d = q - (c + vec2(0, 0.18f));
            // The top of the 2 is a ring of radius 0.2 and half width 0.08, with everything below
            // d.y = -0.05 cut away. The diagonal starts at (0.19, -0.06) from the ring's centre, a
            // distance of about 0.2, so it picks up where the arc stops. It ends at the point
            // where the base stroke begins.
            const float arc = std::max(std::abs(glm::length(d) - 0.2f) - 0.08f, -(d.y + 0.05f));
            const float diagonal = Segment(q, c + vec2(0.19f, 0.12f), c + vec2(-0.22f, -0.38f), 0.08f);
            const float base = Segment(q, c + vec2(-0.22f, -0.38f), c + vec2(0.24f, -0.38f), 0.08f);
            return std::min(arc, std::min(diagonal, base));
        }, white);
    } else {
        p.Fill([c](vec2 q) {
            const vec2 top = q - (c + vec2(0, 0.19f)), bottom = q - (c + vec2(0, -0.19f));
            // Each bowl of the 3 is a ring with its left side cut off at x = -0.1 from its centre.
            // The upper ring's centre line comes down to 0.02 and the lower one's rises to 0.01,
            // so the bands overlap and form the waist.
            const float upper = std::max(std::abs(glm::length(top) - 0.17f) - 0.08f, -(top.x + 0.1f));
            const float lower = std::max(std::abs(glm::length(bottom) - 0.2f) - 0.08f, -(bottom.x + 0.1f));
            return std::min(upper, lower);
        }, white);
    }
}

}  // namespace

// Each entry pairs a sprite's name with the function that paints it. Within a painter the fills
// are layers, back to front, so changing their order changes the picture. The painters are stored
// in the returned sheet and outlive this call, which is why they capture the shared colours by
// value.
engine::SpriteSheet GameSprites() {
    const Color white{1, 1, 1, 1};
    // Shared by the clock's hands and by the switched-on sound, music and vibration icons; the
    // switched-off ones are grey with a slash.
    const Color ink = Hex(0x3B2F2A);
    engine::SpriteSheet sheet;
    sheet.version = STRATUM_GAME_SPRITES_SOURCE_HASH;
    sheet.sprites = {
        {"panel", 0.34f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.6f); }, white); }},
        {"button", 0.36f,
         [=](SpritePainter& p) {
             // A darker lip under a lighter face reads as a pressable key.
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.6f); }, Hex(0xB8B8B8));
             // The face is raised and slightly shorter: both boxes end at y = 0.96 on top, but the
             // face stops at -0.84 and the lip at -0.96, which leaves a 0.12 strip.
             p.Fill([](vec2 q) { return Box(q, {0, 0.06f}, {0.96f, 0.9f}, 0.58f); },
                    [](vec2 q) {
                        // Brightens upwards, from about 0.85 at the face's bottom to nearly 1 at
                        // its top. For y within -1..1 the result stays within 0.84..1, so no clamp
                        // is needed.
                        const float t = 0.92f + 0.08f * q.y;
                        return Color{t, t, t, 1};
                    });
         }},
        {"shadow", 0.45f,
         [=](SpritePainter& p) {
             // The box stops at 0.7 to leave space inside the cell for its very soft edge.
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.7f, 0.7f}, 0.5f); }, Color{0, 0, 0, 0.5f}, 28.0f);
         }},
        {"outline", 0.34f,
         [=](SpritePainter& p) {
             // Taking abs of the distance turns the filled box into its border, and subtracting
             // 0.05 gives that border its half width: the line runs from 0.85 to 0.95 along each
             // axis.
             p.Fill([](vec2 q) { return std::abs(Box(q, {0, 0}, {0.9f, 0.9f}, 0.55f)) - 0.05f; }, white);
         }},
        {"pill", 0.48f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.96f, 0.96f}, 0.95f); }, white); }},
        {"circle", 0.0f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.96f); }, white); }},
        {"ring", 0.0f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return std::abs(Circle(q, {0, 0}, 0.84f)) - 0.12f; }, white); }},
        {"coin", 0.0f,
         [=](SpritePainter& p) {
             // The dark disc lies lower than the bright one, so it shows as a rim 0.09 thick at
             // the bottom. The ring and the bar that follow share the bright disc's height of 0.03
             // to stay centred on it.
             p.Fill([](vec2 q) { return Circle(q, {0, -0.04f}, 0.92f); }, Hex(0xC98A12));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.03f}, 0.9f); }, Hex(0xF7C331));
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0, 0.03f}, 0.66f)) - 0.05f; }, Hex(0xDA9A1B));
             p.Fill([](vec2 q) { return Box(q, {0, 0.03f}, {0.12f, 0.38f}, 0.06f); }, Hex(0xDA9A1B));
             p.Fill([](vec2 q) { return Circle(q, {-0.42f, 0.45f}, 0.14f); }, Color{1, 1, 1, 0.55f});
         }},
        {"crystal", 0.0f,
         [=](SpritePainter& p) {
             // The whole outline is painted first. The crown and the facet then reuse its corners,
             // so their edges fall exactly on the silhouette; move a corner in all the lists that
             // hold it.
             const std::vector<vec2> gem = {{0, -0.95f}, {0.85f, 0.2f}, {0.5f, 0.7f}, {-0.5f, 0.7f}, {-0.85f, 0.2f}};
             p.Fill([gem](vec2 q) { return Polygon(q, gem); }, Hex(0x8E44D8));
             const std::vector<vec2> top = {{-0.5f, 0.7f}, {0.5f, 0.7f}, {0.85f, 0.2f}, {-0.85f, 0.2f}};
             p.Fill([top](vec2 q) { return Polygon(q, top); }, Hex(0xC07BFF));
             const std::vector<vec2> facet = {{0, -0.95f}, {0.3f, 0.2f}, {-0.3f, 0.2f}};
             p.Fill([facet](vec2 q) { return Polygon(q, facet); }, Hex(0xA45CF0));
             p.Fill([](vec2 q) { return Segment(q, {-0.35f, 0.45f}, {-0.1f, 0.55f}, 0.05f); }, Color{1, 1, 1, 0.8f});
         }},
        {"lightning", 0.0f,
         [=](SpritePainter& p) {
             const std::vector<vec2> bolt = {{0.15f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f},
                                             {-0.2f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}};
             // Subtracting 0.06 from the distance grows the same polygon outwards. Painted first,
             // it is left showing as a border around the yellow bolt.
             p.Fill([bolt](vec2 q) { return Polygon(q, bolt) - 0.06f; }, Hex(0xC77A00));
             p.Fill([bolt](vec2 q) { return Polygon(q, bolt); }, Hex(0xFFD23F));
         }},
        {"clock", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x2F80ED));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.74f); }, Hex(0xFFFFFF));
             p.Fill([](vec2 q) { return Segment(q, {0, 0}, {0, 0.5f}, 0.07f); }, ink);
             p.Fill([](vec2 q) { return Segment(q, {0, 0}, {0.36f, -0.1f}, 0.07f); }, ink);
             // Comes after the hands to cover the point where they meet.
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.1f); }, Hex(0xEB5757));
         }},
        {"bomb", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Circle(q, {-0.1f, -0.15f}, 0.7f); }, Hex(0x2D2D3A));
             p.Fill([](vec2 q) { return Box(q, {0.32f, 0.5f}, {0.16f, 0.12f}, 0.04f); }, Hex(0x55556A));
             // The fuse begins inside the cap and ends beside the centre of the spark, which is
             // painted over its end.
             p.Fill([](vec2 q) { return Segment(q, {0.38f, 0.6f}, {0.62f, 0.82f}, 0.05f); }, Hex(0x9C7A4B));
             p.Fill([](vec2 q) { return Polygon(q, Star({0.68f, 0.86f}, 0.26f, 0.1f, 6)); }, Hex(0xFFB020));
             p.Fill([](vec2 q) { return Circle(q, {-0.35f, 0.1f}, 0.15f); }, Color{1, 1, 1, 0.35f});
         }},
        {"gift", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, -0.3f}, {0.78f, 0.58f}, 0.08f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) { return Box(q, {0, 0.3f}, {0.9f, 0.18f}, 0.06f); }, Hex(0xF2786B));
             p.Fill([](vec2 q) { return Box(q, {0, -0.15f}, {0.14f, 0.75f}, 0.0f); }, Hex(0xFFD23F));
             // The bows reach down to y = 0.37, below the lid's top edge at 0.48, so they look
             // tied to it. Being centred at -0.28 and 0.28 with an outer radius of 0.29, they just
             // overlap in the middle.
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.28f, 0.66f}, 0.22f)) - 0.07f; }, Hex(0xFFD23F));
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.28f, 0.66f}, 0.22f)) - 0.07f; }, Hex(0xFFD23F));
         }},
        {"gear", 0.0f,
         [=](SpritePainter& p) {
             p.Fill(
                 [](vec2 q) {
                     const float a = std::atan2(q.y, q.x);
                     // The outer radius changes with the angle. cos(8a) gives eight teeth, and
                     // multiplying by 3 before the clamp flattens the wave into plateaus with
                     // steep sides: at a = 0 the radius is 0.88, and an eighth of pi further on it
                     // is 0.56.
                     const float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
                     // max with the negated circle cuts out the hole of radius 0.3.
                     return std::max(glm::length(q) - teeth, -(glm::length(q) - 0.3f));
                 },
                 white);
         }},
        {"hand", 0.0f,
         [=](SpritePainter& p) {
             const Color skin = Hex(0xFFD9B3), edge = Hex(0x8A5A3C);
             // The parts are joined into one distance before anything is painted. The border pass
             // then grows the hand as a whole, so no lines appear where finger and thumb meet the
             // palm.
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
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Segment(q, {-0.7f, -0.75f}, {0.35f, 0.4f}, 0.09f); }, Hex(0x9C6B3E));
             p.Fill(
                 [](vec2 q) {
                     // The head is a piece of a large ring, kept just where it lies within 0.62 of
                     // a point near the handle's upper end. The ring's inner edge is 0.95 from its
                     // centre, which is as far as the handle's rounded tip reaches.
                     const float arc = std::abs(Circle(q, {-0.35f, -0.1f}, 1.05f)) - 0.1f;
                     return std::max(arc, Circle(q, {0.35f, 0.45f}, 0.62f));
                 },
                 Hex(0x9AA5B1));
         }},
        {"worker", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, -0.62f}, {0.62f, 0.3f}, 0.28f); }, Hex(0x2F80ED));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.02f}, 0.42f); }, Hex(0xFFD9B3));
             // Keeps the part of the disc above y = 0.2 as a dome. The brim painted next spans
             // 0.16 to 0.28 and covers the straight cut.
             p.Fill([](vec2 q) { return std::max(Circle(q, {0, 0.12f}, 0.5f), 0.2f - q.y); }, Hex(0xF2C94C));
             p.Fill([](vec2 q) { return Box(q, {0, 0.22f}, {0.58f, 0.06f}, 0.05f); }, Hex(0xE0A800));
         }},
        {"speed", 0.0f,
         [=](SpritePainter& p) {
             // The offsets make the pair symmetric, from -0.7 to 0.7. At y = 0 the first tip is at
             // 0.1 and the second notch at 0.35, so the chevrons stay apart.
             for (float x : {-0.45f, 0.15f}) {
                 const std::vector<vec2> chevron = {{x - 0.25f, 0.7f},  {x + 0.1f, 0.7f},  {x + 0.55f, 0.0f},
                                                    {x + 0.1f, -0.7f}, {x - 0.25f, -0.7f}, {x + 0.2f, 0.0f}};
                 p.Fill([chevron](vec2 q) { return Polygon(q, chevron); }, Hex(0x27AE60));
             }
         }},
        {"profit", 0.0f,
         [=](SpritePainter& p) {
             for (int i = 0; i < 3; ++i) {
                 // The coins stand at -0.55, -0.23 and 0.09. Each is 0.28 high on a step of 0.32,
                 // so a gap of 0.04 separates them. The bright face meets the dark edge at the top
                 // and leaves 0.08 of it showing below.
                 const float y = -0.55f + 0.32f * static_cast<float>(i);
                 p.Fill([y](vec2 q) { return Box(q, {0, y}, {0.62f, 0.14f}, 0.12f); }, Hex(0xC98A12));
                 p.Fill([y](vec2 q) { return Box(q, {0, y + 0.04f}, {0.6f, 0.1f}, 0.1f); }, Hex(0xF7C331));
             }
             const std::vector<vec2> arrow = {{0.2f, 0.95f}, {0.75f, 0.45f}, {0.45f, 0.45f},
                                              {0.45f, 0.2f}, {-0.05f, 0.2f}, {-0.05f, 0.45f}, {-0.35f, 0.45f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow); }, Hex(0x27AE60));
         }},
        {"ad", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Box(q, {0, 0}, {0.9f, 0.65f}, 0.22f); }, Hex(0xF2994A));
             const std::vector<vec2> play = {{-0.25f, 0.38f}, {0.4f, 0.0f}, {-0.25f, -0.38f}};
             // Growing the triangle by 0.04 makes it a little larger and softens its corners.
             p.Fill([play](vec2 q) { return Polygon(q, play) - 0.04f; }, white);
         }},
        {"plus", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x27AE60));
             // min merges the two bars, so the crossing is painted once.
             p.Fill([](vec2 q) { return std::min(Box(q, {0, 0}, {0.5f, 0.14f}, 0.07f), Box(q, {0, 0}, {0.14f, 0.5f}, 0.07f)); },
                    white);
         }},
        {"close", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) {
                 return std::min(Segment(q, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.13f), Segment(q, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.13f));
             }, white);
         }},
        {"star", 0.0f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return Polygon(q, Star({0, -0.05f}, 0.95f, 0.42f, 5)); }, Hex(0xFFD23F)); }},
        {"lock", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return std::max(std::abs(Circle(q, {0, 0.25f}, 0.38f)) - 0.1f, -q.y + 0.2f); }, Hex(0x828282));
             p.Fill([](vec2 q) { return Box(q, {0, -0.35f}, {0.6f, 0.45f}, 0.12f); }, Hex(0xBDBDBD));
             p.Fill([](vec2 q) { return Circle(q, {0, -0.3f}, 0.12f); }, Hex(0x4F4F4F));
         }},
        {"gallery", 0.0f,
         [=](SpritePainter& p) {
             // An amphora: body, neck, lip and handles.
             const Color clay = Hex(0xD9772B), dark = Hex(0x8E4A1A);
             // Handles go first because the neck, from -0.2 to 0.2, has to cover their inner
             // sides, which reach in to 0.14 from the middle.
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.42f, 0.35f}, 0.22f)) - 0.06f; }, dark);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.42f, 0.35f}, 0.22f)) - 0.06f; }, dark);
             p.Fill([](vec2 q) { return Circle(q, {0, -0.25f}, 0.58f); }, clay);
             p.Fill([](vec2 q) { return Box(q, {0, 0.45f}, {0.2f, 0.35f}, 0.05f); }, clay);
             p.Fill([](vec2 q) { return Box(q, {0, 0.82f}, {0.34f, 0.08f}, 0.05f); }, dark);
             p.Fill([](vec2 q) { return Box(q, {0, -0.2f}, {0.56f, 0.05f}, 0.02f); }, dark);
         }},
        {"roulette", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.92f); }, Hex(0x6C3483));
             // Eight wedges of a quarter pi each. The count is even, so the two colours alternate
             // all the way round without equal neighbours.
             for (int i = 0; i < 8; ++i) {
                 const float a0 = static_cast<float>(i) * 0.785398f;
                 const Color c = (i % 2) ? Hex(0xF2C94C) : Hex(0xEB5757);
                 p.Fill([a0](vec2 q) {
                     const float a = std::atan2(q.y, q.x) - a0;
                     // Brings the angle back to -pi..pi after a0 is taken off. For i = 7, a0 is
                     // about 5.50; a point at -0.39 gives -5.89, which wraps to about 0.39, the
                     // middle of that wedge. Without this the point would count as outside.
                     const float wrapped = std::remainder(a, 6.2831853f);
                     // Negative within half a wedge of its middle. Multiplying by the radius turns
                     // the angle into an arc length, so edges are measured in the same units as
                     // the circle beside it.
                     const float angular = (std::abs(wrapped - 0.3927f) - 0.3927f) * glm::length(q);
                     return std::max(glm::length(q) - 0.78f, angular);
                 }, c);
             }
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.16f); }, Hex(0xFFFFFF));
         }},
        {"arrowUp", 0.0f,
         [=](SpritePainter& p) {
             const std::vector<vec2> arrow = {{0, 0.9f}, {0.75f, 0.1f}, {0.3f, 0.1f}, {0.3f, -0.85f},
                                              {-0.3f, -0.85f}, {-0.3f, 0.1f}, {-0.75f, 0.1f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"check", 0.0f,
         [=](SpritePainter& p) {
             // Both strokes share the point (-0.15, -0.45), so the corner is closed and rounded.
             p.Fill([](vec2 q) { return std::min(Segment(q, {-0.55f, 0.0f}, {-0.15f, -0.45f}, 0.14f),
                                                 Segment(q, {-0.15f, -0.45f}, {0.6f, 0.5f}, 0.14f)); }, white);
         }},
        {"heart", 0.0f,
         [=](SpritePainter& p) {
             p.Fill([](vec2 q) {
                 float d = std::min(Circle(q, {-0.36f, 0.28f}, 0.42f), Circle(q, {0.36f, 0.28f}, 0.42f));
                 // The triangle's upper corners at x = 0.76 lie almost on the lobes' outline at
                 // that height, 0.36 + 0.40, so the sides run on without a step.
                 const std::vector<vec2> tip = {{-0.76f, 0.16f}, {0.76f, 0.16f}, {0, -0.85f}};
                 return std::min(d, Polygon(q, tip));
             }, Hex(0xEB5757));
         }},
        {"burst", 0.0f, [=](SpritePainter& p) { p.Fill([](vec2 q) { return Polygon(q, Star({0, 0}, 0.95f, 0.55f, 10)); }, Hex(0xF2994A)); }},
        // The two faces of an upgrade button: a green key that can be bought
        // and a grey one that cannot (a lock or "MAX" says why, never colour alone).
        {"keyGreen", 0.36f, [=](SpritePainter& p) { Key(p, Hex(0x1C5E2C), Hex(0x267A3C), Hex(0x2C8444)); }},
        {"keyGrey", 0.36f, [=](SpritePainter& p) { Key(p, Hex(0x48484D), Hex(0x5E5E64), Hex(0x646469)); }},
        // Tinted by its accent colour.
        {"keyWhite", 0.36f, [=](SpritePainter& p) { Key(p, Hex(0xB4B4B4), Hex(0xEEEEEE), Hex(0xFFFFFF)); }},
        {"disc", 0.0f,
         [=](SpritePainter& p) {
             // The round counterpart of Key: shadow, lip, then a raised face that leaves about
             // 0.09 of the lip visible at the bottom.
             p.Fill([](vec2 q) { return Circle(q, {0, -0.1f}, 0.8f); }, Color{0, 0, 0, 0.3f}, 14.0f);
             p.Fill([](vec2 q) { return Circle(q, {0, -0.03f}, 0.86f); }, Hex(0xC4C4C4));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.04f}, 0.84f); }, [](vec2 q) {
                 const float t = 0.93f + 0.07f * q.y;
                 return Color{t, t, t, 1};
             });
         }},
        {"handDown", 0.0f,
         [=](SpritePainter& p) {
             const Color skin = Hex(0xFFD9B3), edge = Hex(0x8A5A3C);
             auto shape = [](vec2 q) {
                 // q is a copy, so the flip stays inside this function. The numbers below are
                 // those of "hand"; mirroring y points the finger down and leaves the thumb on the
                 // same side. Change both shapes together to keep them alike.
                 q.y = -q.y;
                 float d = Box(q, {0.05f, -0.35f}, {0.45f, 0.42f}, 0.2f);
                 d = std::min(d, Box(q, {-0.12f, 0.35f}, {0.14f, 0.55f}, 0.13f));
                 d = std::min(d, Box(q, {-0.55f, -0.2f}, {0.18f, 0.28f}, 0.15f));
                 return d;
             };
             p.Fill([shape](vec2 q) { return shape(q) - 0.06f; }, edge);
             p.Fill(shape, skin);
         }},
        {"soundOn", 0.0f, [=](SpritePainter& p) { Speaker(p, ink); SoundWaves(p, ink); }},
        {"soundOff", 0.0f, [=](SpritePainter& p) { Speaker(p, Hex(0x9A9A9A)); Slash(p); }},
        {"musicOn", 0.0f, [=](SpritePainter& p) { Note(p, ink); }},
        {"musicOff", 0.0f, [=](SpritePainter& p) { Note(p, Hex(0x9A9A9A)); Slash(p); }},
        {"vibrateOn", 0.0f, [=](SpritePainter& p) { Phone(p, ink); PhoneWaves(p, ink); }},
        {"vibrateOff", 0.0f, [=](SpritePainter& p) { Phone(p, Hex(0x9A9A9A)); Slash(p); }},
        {"shadowOn", 0.0f,
         [=](SpritePainter& p) {
             // A flattened box, made like the note's heads: y = -2.7 in the divided space is about
             // -0.76 in the cell, and the half height is 0.112. It goes before the ball and is
             // shifted right of it, as if lit from the left.
             p.Fill([](vec2 q) { return Box(q / vec2(1.0f, 0.28f), {0.15f, -2.7f}, {0.75f, 0.4f}, 0.4f) * 0.28f; },
                    Color{0.1f, 0.1f, 0.15f, 0.45f}, 3.0f);
             Ball(p, Hex(0xF2994A));
         }},
        {"shadowOff", 0.0f, [=](SpritePainter& p) { Ball(p, Hex(0xBDBDBD)); Slash(p); }},
        {"privacy", 0.0f,
         [=](SpritePainter& p) {
             const std::vector<vec2> shield = {{0, 0.9f}, {0.72f, 0.62f}, {0.62f, -0.2f}, {0, -0.92f}, {-0.62f, -0.2f}, {-0.72f, 0.62f}};
             p.Fill([shield](vec2 q) { return Polygon(q, shield); }, white);
             p.Fill([](vec2 q) { return std::min(Segment(q, {-0.32f, 0.02f}, {-0.06f, -0.26f}, 0.1f),
                                                 Segment(q, {-0.06f, -0.26f}, {0.36f, 0.34f}, 0.1f)); }, Hex(0x2F80ED));
         }},
        {"moreGames", 0.0f,
         [=](SpritePainter& p) {
             const Color tiles[] = {Hex(0xEB5757), Hex(0x27AE60), Hex(0x2F80ED), Hex(0xF2C94C)};
             for (int i = 0; i < 4; ++i) {
                 // The remainder picks the column and the quotient the row, so the tiles run top
                 // left, top right, bottom left, bottom right. Half sizes of 0.36 around 0.45
                 // leave a gap of 0.18 between them.
                 const vec2 c((i % 2) ? 0.45f : -0.45f, (i / 2) ? -0.45f : 0.45f);
                 p.Fill([c](vec2 q) { return Box(q, c, {0.36f, 0.36f}, 0.12f); }, tiles[i]);
             }
         }},
        {"back", 0.0f,
         [=](SpritePainter& p) {
             // The same arrow as "arrowRight" with each x negated; edit the two lists together.
             const std::vector<vec2> arrow = {{-0.9f, 0}, {-0.1f, 0.75f}, {-0.1f, 0.3f}, {0.85f, 0.3f},
                                              {0.85f, -0.3f}, {-0.1f, -0.3f}, {-0.1f, -0.75f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"arrowRight", 0.0f,
         [=](SpritePainter& p) {
             const std::vector<vec2> arrow = {{0.9f, 0}, {0.1f, 0.75f}, {0.1f, 0.3f}, {-0.85f, 0.3f},
                                              {-0.85f, -0.3f}, {0.1f, -0.3f}, {0.1f, -0.75f}};
             p.Fill([arrow](vec2 q) { return Polygon(q, arrow) - 0.03f; }, white);
         }},
        {"stamina", 0.0f,
         [=](SpritePainter& p) {
             // A battery: the blocks a digger digs before it naps.
             p.Fill([](vec2 q) { return Box(q, {0, -0.05f}, {0.5f, 0.82f}, 0.14f); }, Hex(0x2D6A3E));
             p.Fill([](vec2 q) { return Box(q, {0, 0.86f}, {0.22f, 0.1f}, 0.05f); }, Hex(0x2D6A3E));
             p.Fill([](vec2 q) { return Box(q, {0, -0.05f}, {0.38f, 0.7f}, 0.08f); }, white);
             for (int i = 0; i < 3; ++i) {
                 // The bars sit at -0.5, -0.08 and 0.34 with gaps of 0.12, inside the white window
                 // that spans -0.75 to 0.65.
                 const float y = -0.5f + 0.42f * static_cast<float>(i);
                 p.Fill([y](vec2 q) { return Box(q, {0, y}, {0.3f, 0.15f}, 0.05f); }, Hex(0x27AE60));
             }
         }},
        {"critical", 0.0f,
         [=](SpritePainter& p) {
             // A target: where a critical hit lands.
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.9f); }, Hex(0xEB5757));
             // Each smaller disc covers the middle of the one before, so the order makes the
             // rings. The radii fall by 0.24 each time, which gives three rings of equal width
             // around the centre.
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.66f); }, white);
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.42f); }, Hex(0xEB5757));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.18f); }, white);
         }},
        {"x2", 0.0f, [=](SpritePainter& p) { MultiplierMark(p, 2); }},
        {"x3", 0.0f, [=](SpritePainter& p) { MultiplierMark(p, 3); }},
        {"trophy", 0.0f,
         [=](SpritePainter& p) {
             const Color gold = Hex(0xF7C331), dark = Hex(0xC98A12);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {-0.52f, 0.42f}, 0.26f)) - 0.07f; }, dark);
             p.Fill([](vec2 q) { return std::abs(Circle(q, {0.52f, 0.42f}, 0.26f)) - 0.07f; }, dark);
             // Cuts the disc off at y = 0.75 to give the cup a flat rim. It is painted after the
             // handles, so it hides their inner halves.
             p.Fill([](vec2 q) { return std::max(Circle(q, {0, 0.5f}, 0.56f), q.y - 0.75f); }, gold);
             p.Fill([](vec2 q) { return Box(q, {0, -0.25f}, {0.1f, 0.3f}, 0.03f); }, dark);
             p.Fill([](vec2 q) { return Box(q, {0, -0.72f}, {0.45f, 0.14f}, 0.06f); }, dark);
             p.Fill([](vec2 q) { return Circle(q, {-0.2f, 0.55f}, 0.1f); }, Color{1, 1, 1, 0.6f});
         }},
    };
    return sheet;
}

}  // namespace stratum
