/*
 * Builds the treasure meshes in code and translates between index pairs and text ids. PartMesh
 * checks the indexes, looks in a cache and, on the first request for a part, calls the exhibit's
 * builder, which collects simple solids in a MeshBuilder and returns the finished mesh. The parts
 * of an exhibit are modelled in one shared space, so they fit together without offsets, and moving
 * one can open a gap to its neighbour. The id tables and the builders' switch cases follow the
 * same numbering and have to change together.
 */
#include "treasures/TreasureModels.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/render/MeshBuilder.h"

namespace stratum {

namespace {

using engine::Color;
using engine::MeshBuilder;
using MeshPtr = std::shared_ptr<engine::Mesh>;

constexpr float kPi = std::numbers::pi_v<float>;

constexpr std::array<const char*, TreasureModels::CategoryCount> kCategoryIds = {"amphora", "fossil", "idol",
                                                                                 "regalia"};
constexpr std::array<const char*, TreasureModels::CategoryCount> kCategoryNames = {"Ancient Amphora", "Fossil",
                                                                                   "Golden Idol", "Royal Regalia"};
// Row and column are the category and part numbers that the builders switch on: kPartIds[1][3] is
// "leg_left", and case 3 of FossilPart builds that leg. Reordering a row without its cases would
// give an id the wrong shape.
constexpr std::array<std::array<const char*, TreasureModels::PartsPerCategory>, TreasureModels::CategoryCount>
    kPartIds = {{{"shard1", "shard2", "shard3", "shard4", "shard5", "shard6"},
                 {"skull", "ribs", "spine", "leg_left", "leg_right", "tail"},
                 {"head", "torso", "arms", "base", "gem_eyes", "staff"},
                 {"crown", "sceptre", "orb", "ring", "amulet", "seal"}}};

constexpr Color kTerracotta{0.82f, 0.43f, 0.22f, 1.0f};
constexpr Color kGlaze{0.11f, 0.08f, 0.07f, 1.0f};
constexpr Color kClayInside{0.50f, 0.26f, 0.14f, 1.0f};
constexpr Color kBone{0.93f, 0.88f, 0.74f, 1.0f};
constexpr Color kBoneShade{0.78f, 0.71f, 0.55f, 1.0f};
constexpr Color kSocket{0.22f, 0.16f, 0.12f, 1.0f};
constexpr Color kGold{0.98f, 0.76f, 0.24f, 1.0f};
constexpr Color kDarkGold{0.74f, 0.52f, 0.14f, 1.0f};
constexpr Color kRuby{0.88f, 0.08f, 0.16f, 1.0f};
constexpr Color kEmerald{0.10f, 0.74f, 0.42f, 1.0f};
constexpr Color kSapphire{0.16f, 0.34f, 0.92f, 1.0f};
constexpr Color kVelvet{0.46f, 0.10f, 0.36f, 1.0f};
constexpr Color kWax{0.62f, 0.08f, 0.10f, 1.0f};

// A box from p0 to p1 (its long axis), `thickness` across, with round ends.
void Bone(MeshBuilder& b, const glm::vec3& p0, const glm::vec3& p1, float thickness, const Color& color,
          bool knobs = true) {
    if (p0 == p1) return;
    b.AddBeam(p0, p1, thickness, color);
    if (knobs) {
        // A ball radius of 0.75 times the thickness makes a knob one and a half times as wide as
        // the shaft. Where two bones share an end, the larger ball covers the smaller and hides
        // the bend.
        b.AddBall(p0, thickness * 0.75f, color);
        b.AddBall(p1, thickness * 0.75f, color);
    }
}

// ---------------------------------------------------------------- amphora

// (radius, height) from the foot to the lip.
constexpr std::array<glm::vec2, 12> kAmphora = {{{0.16f, 0.00f},
                                                 {0.20f, 0.06f},
                                                 {0.30f, 0.20f},
                                                 {0.40f, 0.38f},
                                                 {0.43f, 0.55f},
                                                 {0.41f, 0.72f},
                                                 {0.35f, 0.88f},
                                                 {0.26f, 1.00f},
                                                 {0.15f, 1.10f},
                                                 {0.12f, 1.22f},
                                                 {0.13f, 1.32f},
                                                 {0.19f, 1.38f}}};
// Has to stay a multiple of 6: a shard takes half of the segments, and the patterns in
// AmphoraPaint, which repeat every 2 and every 3 segments, close round the pot only then.
constexpr int kAmphoraSegments = 24;  // around the whole pot
// Taken off the outer radius to get the inner one, so it has to stay below the smallest radius in
// kAmphora: 0.12 at the neck leaves 0.085.
constexpr float kWall = 0.035f;       // world units of clay

// The painted bands: ring (between profile points i and i+1) and segment.
Color AmphoraPaint(int ring, int segment) {
    switch (ring) {
        case 2: case 7: case 10: return kGlaze;
        case 4: return segment % 3 == 0 ? kTerracotta : kGlaze;
        case 5: return segment % 2 == 0 ? kTerracotta : kGlaze;
        default: return kTerracotta;
    }
}

// Angle 0 points to +z, the back of the exhibit, a quarter turn to +x and half a turn to -z, the
// viewer's side.
glm::vec3 Around(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// One shard: rings [ring0, ring1) of the profile over one half of the pot.
MeshPtr AmphoraShard(int part) {
    // Half-open ranges that share their limits: the first band ends at profile point 4, where the
    // second begins, so stacked shards meet and the eleven rings are covered once.
    static constexpr std::array<std::array<int, 2>, 3> bands = {{{0, 4}, {4, 7}, {7, 11}}};
    // Parts run in pairs, front then back, from the foot up: part 3 gives 3 / 2 = band 1 and is
    // odd, so it is the back half of rings 4 to 6.
    const int band = part / 2;
    // Even parts face the viewer (-z), odd ones the back.
    const float start = part % 2 == 0 ? kPi * 0.5f : -kPi * 0.5f;
    const int half = kAmphoraSegments / 2;
    const float step = 2.0f * kPi / static_cast<float>(kAmphoraSegments);
    MeshBuilder b(fmt::format("Amphora shard {}", part + 1));
    const int r0 = bands[static_cast<size_t>(band)][0], r1 = bands[static_cast<size_t>(band)][1];
    for (int ring = r0; ring < r1; ++ring) {
        const glm::vec2 lo = kAmphora[static_cast<size_t>(ring)], hi = kAmphora[static_cast<size_t>(ring + 1)];
        for (int s = 0; s < half; ++s) {
            const float a0 = start + step * static_cast<float>(s), a1 = a0 + step;
            // Counts on over both halves, 0 to 11 in front and 12 to 23 behind, as the angles do:
            // the front ends at 270 degrees, where the back starts as -90. The painted pattern
            // therefore runs on across the break.
            const int segment = s + (part % 2) * half;
            b.AddQuad(Around(a0, lo.x, lo.y), Around(a1, lo.x, lo.y), Around(a1, hi.x, hi.y), Around(a0, hi.x, hi.y),
                      AmphoraPaint(ring, segment));
            // The inner wall lists its upper edge first, which reverses the winding against the
            // outer quad, so that it faces the hollow of the pot.
            b.AddQuad(Around(a0, hi.x - kWall, hi.y), Around(a1, hi.x - kWall, hi.y), Around(a1, lo.x - kWall, lo.y),
                      Around(a0, lo.x - kWall, lo.y), kClayInside);
        }
        // The broken edges at both ends of the half.
        const float end = start + step * static_cast<float>(half);
        // Begins at the inner corner, while the quad for the other end begins at the outer one:
        // the two edges face opposite ways and need opposite winding.
        b.AddQuad(Around(start, lo.x - kWall, lo.y), Around(start, lo.x, lo.y), Around(start, hi.x, hi.y),
                  Around(start, hi.x - kWall, hi.y), kClayInside);
        b.AddQuad(Around(end, lo.x, lo.y), Around(end, lo.x - kWall, lo.y), Around(end, hi.x - kWall, hi.y),
                  Around(end, hi.x, hi.y), kClayInside);
    }
    // The broken rims at the band's top and bottom.
    for (int s = 0; s < half; ++s) {
        const float a0 = start + step * static_cast<float>(s), a1 = a0 + step;
        const glm::vec2 top = kAmphora[static_cast<size_t>(r1)], bottom = kAmphora[static_cast<size_t>(r0)];
        b.AddQuad(Around(a0, top.x - kWall, top.y), Around(a0, top.x, top.y), Around(a1, top.x, top.y),
                  Around(a1, top.x - kWall, top.y), kClayInside);
        b.AddQuad(Around(a0, bottom.x, bottom.y), Around(a0, bottom.x - kWall, bottom.y),
                  Around(a1, bottom.x - kWall, bottom.y), Around(a1, bottom.x, bottom.y), kClayInside);
    }
    if (band == 2) {
        // A handle on each upper shard, from shoulder to neck.
        const float side = part % 2 == 0 ? 1.0f : -1.0f;
        b.AddBox({side * 0.40f, 0.94f, 0.0f}, {0.12f, 0.05f, 0.06f}, kTerracotta);
        b.AddBox({side * 0.45f, 1.10f, 0.0f}, {0.05f, 0.34f, 0.06f}, kGlaze);
        b.AddBox({side * 0.30f, 1.26f, 0.0f}, {0.32f, 0.05f, 0.06f}, kTerracotta);
    }
    // The foot disc is a full circle and belongs to part 0 alone; a second one on part 1 would lie
    // in the same place.
    if (band == 0 && part % 2 == 0) b.AddPrism({0, 0.0f, 0}, 0.17f, 0.16f, 0.025f, 12, kGlaze);
    return b.Build();
}

// ---------------------------------------------------------------- fossil

constexpr float kFossilScale = 0.72f;

// Scales positions only. Thicknesses and box sizes don't pass through here, so the callers
// multiply them by the same factor; one left out would be about 1.39 times too large (1 / 0.72).
glm::vec3 F(float x, float y, float z) { return glm::vec3(x, y, z) * kFossilScale; }

// The line of the back before scaling: 1.04 at x = 0, its highest point, and about 1.0 at x =
// 0.58. Neck, ribs, vertebrae, hip, legs and tail take their height from it, so their joints move
// together when it changes.
float SpineY(float x) { return 0.98f + 0.06f * std::cos(x * 2.2f); }

MeshPtr FossilPart(int part) {
    MeshBuilder b(fmt::format("Fossil {}", kPartIds[1][static_cast<size_t>(part)]));
    const float s = kFossilScale;
    switch (part) {
        case 0: {  // skull, at the front end of the spine (+x)
            b.AddBox(F(0.78f, 1.14f, 0.0f), glm::vec3(0.26f, 0.22f, 0.22f) * s, kBone);
            b.AddBox(F(1.02f, 1.08f, 0.0f), glm::vec3(0.30f, 0.13f, 0.15f) * s, kBone);
            b.AddBox(F(0.96f, 0.98f, 0.0f), glm::vec3(0.34f, 0.05f, 0.13f) * s, kBoneShade);
            for (float side : {-1.0f, 1.0f}) {
                // The sockets are thin plates set partly into the bone: the skull's side is at
                // 0.11 and the plate spans 0.107 to 0.117, so the two surfaces don't coincide and
                // flicker.
                b.AddBox(F(0.80f, 1.17f, side * 0.112f), glm::vec3(0.08f, 0.07f, 0.01f) * s, kSocket);
                b.AddBox(F(1.05f, 1.08f, side * 0.077f), glm::vec3(0.20f, 0.02f, 0.01f) * s, kSocket);
            }
            for (int t = 0; t < 4; ++t)
                b.AddPrism(F(0.92f + 0.06f * static_cast<float>(t), 0.995f, -0.06f), 0.012f * s, 0.0f, 0.04f * s, 4,
                           kBone);
            Bone(b, F(0.58f, SpineY(0.58f), 0.0f), F(0.70f, 1.08f, 0.0f), 0.06f * s, kBoneShade);
            break;
        }
        case 1:  // ribs, hung from the spine over the chest
            for (float x = -0.18f; x <= 0.40f; x += 0.09f) {
                const float y = SpineY(x);
                for (float side : {-1.0f, 1.0f}) {
                    // The upper half goes without knobs, since the lower half starts at the same
                    // point and its ball covers the bend.
                    Bone(b, F(x, y - 0.03f, side * 0.05f), F(x + 0.02f, y - 0.22f, side * 0.19f), 0.03f * s, kBone,
                         false);
                    Bone(b, F(x + 0.02f, y - 0.22f, side * 0.19f), F(x + 0.04f, y - 0.42f, side * 0.07f), 0.028f * s,
                         kBone);
                }
            }
            break;
        case 2:  // spine: a row of vertebrae with their spikes
            for (float x = -0.36f; x <= 0.58f; x += 0.07f) {
                const float y = SpineY(x);
                b.AddBox(F(x, y, 0.0f), glm::vec3(0.055f, 0.08f, 0.09f) * s, kBone);
                b.AddPrism(F(x, y + 0.04f, 0.0f), 0.025f * s, 0.0f, 0.09f * s, 4, kBoneShade);
            }
            // The hip where the legs meet it.
            b.AddBox(F(-0.16f, SpineY(-0.16f) - 0.05f, 0.0f), glm::vec3(0.22f, 0.09f, 0.30f) * s, kBoneShade);
            break;
        case 3:
        case 4: {  // a hind leg on each side of the hip
            const float z = part == 3 ? -0.15f : 0.15f;
            const glm::vec3 hip = F(-0.16f, SpineY(-0.16f) - 0.07f, z);
            const glm::vec3 knee = F(0.02f, 0.52f, z), ankle = F(-0.10f, 0.12f, z);
            Bone(b, hip, knee, 0.07f * s, kBone);
            Bone(b, knee, ankle, 0.055f * s, kBoneShade);
            for (float toe : {-0.05f, 0.0f, 0.05f})
                Bone(b, ankle, F(0.14f, 0.03f, z + toe), 0.035f * s, kBone);
            break;
        }
        default: {  // tail, tapering down behind the hip
            const int count = 11;
            // The first vertebra of the spine part is at this same point, so the tail joins the
            // back there.
            glm::vec3 previous = F(-0.36f, SpineY(-0.36f), 0.0f);
            for (int i = 1; i <= count; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(count);
                // The squared term makes the drop steeper toward the tip: halfway along it is
                // about 0.16 (0.55 * 0.25 + 0.05 * 0.5), at the end 0.60.
                const glm::vec3 p = F(-0.36f - 0.75f * t, SpineY(-0.36f) - 0.55f * t * t - 0.05f * t, 0.0f);
                const float size = (0.075f - 0.05f * t) * s;
                b.AddBox((previous + p) * 0.5f, glm::vec3(size, size * 1.1f, size * 1.2f), i % 2 ? kBone : kBoneShade);
                previous = p;
            }
            break;
        }
    }
    return b.Build();
}

// ---------------------------------------------------------------- golden idol

MeshPtr IdolPart(int part) {
    MeshBuilder b(fmt::format("Idol {}", kPartIds[2][static_cast<size_t>(part)]));
    switch (part) {
        case 0:  // head with its stepped headdress
            b.AddBox({0.0f, 0.98f, 0.0f}, {0.30f, 0.30f, 0.27f}, kGold);
            b.AddBox({0.0f, 1.15f, 0.0f}, {0.40f, 0.06f, 0.34f}, kDarkGold);
            b.AddPrism({0.0f, 1.18f, 0.0f}, 0.24f, 0.02f, 0.26f, 4, kGold);
            b.AddBox({0.0f, 0.90f, -0.136f}, {0.12f, 0.025f, 0.01f}, kDarkGold);  // mouth
            b.AddBox({0.0f, 0.99f, -0.145f}, {0.05f, 0.09f, 0.04f}, kDarkGold);   // nose
            for (float side : {-1.0f, 1.0f}) b.AddBox({side * 0.17f, 0.95f, 0.0f}, {0.05f, 0.22f, 0.14f}, kDarkGold);
            break;
        case 1:  // seated torso with crossed legs
            b.AddPrism({0.0f, 0.30f, 0.0f}, 0.30f, 0.22f, 0.52f, 4, kGold);
            b.AddBox({0.0f, 0.36f, -0.06f}, {0.56f, 0.12f, 0.42f}, kDarkGold);
            b.AddBox({0.0f, 0.62f, -0.16f}, {0.22f, 0.05f, 0.02f}, kDarkGold);  // collar
            break;
        case 2:  // arms, hands forward on the knees
            for (float side : {-1.0f, 1.0f}) {
                Bone(b, {side * 0.24f, 0.74f, 0.0f}, {side * 0.30f, 0.50f, -0.04f}, 0.09f, kGold);
                Bone(b, {side * 0.30f, 0.50f, -0.04f}, {side * 0.22f, 0.46f, -0.24f}, 0.08f, kGold);
            }
            break;
        case 3:  // stepped pedestal
            // The three steps stack without gaps, 0 to 0.12, 0.12 to 0.24 and 0.24 to 0.30, and
            // the torso part starts at 0.30. A new height here has to be carried into the parts
            // above.
            b.AddBox({0.0f, 0.06f, 0.0f}, {0.86f, 0.12f, 0.66f}, kDarkGold);
            b.AddBox({0.0f, 0.18f, 0.0f}, {0.70f, 0.12f, 0.54f}, kGold);
            b.AddBox({0.0f, 0.27f, 0.0f}, {0.58f, 0.06f, 0.46f}, kDarkGold);
            // Five rubies from -0.3 to 0.3. The limit is 0.31 because adding 0.15 repeatedly in
            // float can land just above 0.3, which would drop the last one.
            for (float x = -0.3f; x <= 0.31f; x += 0.15f) b.AddBox({x, 0.18f, -0.275f}, {0.05f, 0.06f, 0.01f}, kRuby);
            break;
        case 4:  // the gem eyes and the brow stone
            // The brow stone is centred on the front of the headdress slab at z = -0.34 / 2 =
            // -0.17, and the eyes sit on the head's front. Both belong to part 0, so moving its
            // boxes means moving these.
            for (float side : {-1.0f, 1.0f}) b.AddBall({side * 0.075f, 1.03f, -0.14f}, 0.045f, kRuby);
            b.AddBall({0.0f, 1.16f, -0.17f}, 0.05f, kEmerald);
            break;
        default:  // staff in the right hand, a sun disk on top
            Bone(b, {0.24f, 0.30f, -0.26f}, {0.24f, 1.42f, -0.26f}, 0.045f, kDarkGold, false);
            b.AddPrism({0.24f, 1.40f, -0.26f}, 0.12f, 0.12f, 0.04f, 10, kGold);
            b.AddBall({0.24f, 1.47f, -0.26f}, 0.06f, kEmerald);
            break;
    }
    return b.Build();
}

// ---------------------------------------------------------------- royal regalia (on a cushion 0.08 tall)

constexpr float kCushion = 0.10f;

// Heights start from kCushion rather than 0, because the regalia lie on the cushion that
// BuildShowroom adds to this exhibit; the two heights have to agree.
MeshPtr RegaliaPart(int part) {
    MeshBuilder b(fmt::format("Regalia {}", kPartIds[3][static_cast<size_t>(part)]));
    switch (part) {
        case 0: {  // crown, at the back in the middle
            const glm::vec3 c{0.0f, kCushion, 0.12f};
            b.AddPrism(c, 0.24f, 0.25f, 0.16f, 12, kGold);
            b.AddBall(c + glm::vec3(0, 0.2f, 0), 0.19f, kVelvet);
            for (int i = 0; i < 6; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
                // The points stand on the band's upper edge, at 0.16, and the jewels sit half a
                // step (30 degrees) further round at half that height, so a stone shows between
                // two points. Six is even, so the two colours alternate all the way round.
                b.AddPrism(c + Around(a, 0.23f, 0.16f), 0.05f, 0.0f, 0.14f, 4, kGold);
                b.AddBall(c + Around(a + kPi / 6.0f, 0.255f, 0.08f), 0.035f, i % 2 ? kRuby : kSapphire);
            }
            b.AddBox(c + glm::vec3(0, 0.44f, 0), {0.04f, 0.14f, 0.04f}, kGold);
            b.AddBox(c + glm::vec3(0, 0.46f, 0), {0.11f, 0.035f, 0.04f}, kGold);
            break;
        }
        case 1:  // sceptre, leaning on the left
            Bone(b, {-0.50f, kCushion, -0.05f}, {-0.40f, 1.15f, 0.18f}, 0.04f, kGold, false);
            b.AddBall({-0.40f, 1.18f, 0.18f}, 0.075f, kGold);
            b.AddBall({-0.40f, 1.27f, 0.18f}, 0.045f, kSapphire);
            b.AddPrism({-0.49f, kCushion + 0.15f, -0.03f}, 0.05f, 0.05f, 0.05f, 8, kDarkGold);
            break;
        case 2: {  // orb with its band and cross, on the right
            // The centre is one radius above the cushion, so the orb just rests on it.
            const glm::vec3 c{0.46f, kCushion + 0.15f, 0.05f};
            b.AddBall(c, 0.15f, kGold);
            b.AddPrism(c - glm::vec3(0, 0.02f, 0), 0.155f, 0.155f, 0.04f, 12, kDarkGold);
            b.AddBox(c + glm::vec3(0, 0.22f, 0), {0.035f, 0.14f, 0.035f}, kGold);
            b.AddBox(c + glm::vec3(0, 0.24f, 0), {0.10f, 0.03f, 0.035f}, kGold);
            b.AddBall(c + glm::vec3(0, 0.0f, -0.15f), 0.035f, kRuby);
            break;
        }
        case 3: {  // ring with a stone, front right
            const glm::vec3 c{0.26f, kCushion + 0.02f, -0.28f};
            for (int i = 0; i < 12; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
                b.AddBox(c + Around(a, 0.08f, 0.0f), {0.035f, 0.03f, 0.035f}, kGold);
            }
            b.AddBall(c + glm::vec3(0, 0.03f, -0.08f), 0.04f, kEmerald);
            break;
        }
        case 4: {  // amulet on its chain, front left
            const glm::vec3 c{-0.16f, kCushion + 0.01f, -0.26f};
            b.AddPrism(c, 0.10f, 0.10f, 0.03f, 8, kGold);
            b.AddBall(c + glm::vec3(0, 0.04f, 0), 0.055f, kSapphire);
            for (int i = 0; i < 14; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / 14.0f;
                // The chain's circle is centred 0.14 behind the pendant and has a radius of 0.13,
                // so its nearest link, i = 7, lands 0.01 from the pendant's centre and the chain
                // seems to come out of it.
                b.AddBox(c + glm::vec3(0, 0, 0.14f) + Around(a, 0.13f, 0.0f), {0.03f, 0.02f, 0.03f}, kDarkGold);
            }
            break;
        }
        default: {  // seal: a wax-red stamp with a gold grip, front middle
            const glm::vec3 c{0.05f, kCushion, -0.34f};
            b.AddPrism(c, 0.07f, 0.07f, 0.07f, 8, kWax);
            b.AddPrism(c + glm::vec3(0, 0.07f, 0), 0.03f, 0.03f, 0.09f, 6, kDarkGold);
            b.AddBall(c + glm::vec3(0, 0.18f, 0), 0.05f, kGold);
            break;
        }
    }
    return b.Build();
}

// Has to pass before the indexes are cast to size_t: a negative one would turn into a huge
// position there.
bool InRange(int category, int part) {
    return category >= 0 && category < TreasureModels::CategoryCount && part >= 0 &&
           part < TreasureModels::PartsPerCategory;
}

}  // namespace

std::string TreasureModels::ModelId(int category, int part) {
    if (!InRange(category, part)) return {};
    return fmt::format("{}.{}", kCategoryIds[static_cast<size_t>(category)],
                       kPartIds[static_cast<size_t>(category)][static_cast<size_t>(part)]);
}

// Compares with the ids that ModelId produces, so both directions follow the same tables. The
// match is exact, case included, and an unknown id costs 24 formatted strings.
std::optional<std::pair<int, int>> TreasureModels::FromId(std::string_view id) {
    for (int c = 0; c < CategoryCount; ++c)
        for (int p = 0; p < PartsPerCategory; ++p)
            if (ModelId(c, p) == id) return std::make_pair(c, p);
    return std::nullopt;
}

std::string TreasureModels::CategoryName(int category) {
    if (category < 0 || category >= CategoryCount) return {};
    return kCategoryNames[static_cast<size_t>(category)];
}

std::shared_ptr<engine::Mesh> TreasureModels::PartMesh(int category, int part) {
    if (!InRange(category, part)) return nullptr;
    // Holds its meshes until the program ends. Callers share the same object, so changing its
    // vertices would change the part wherever it is shown. The slots are filled without a lock,
    // which calls for use from a single thread.
    static std::array<std::array<MeshPtr, PartsPerCategory>, CategoryCount> cache;
    MeshPtr& slot = cache[static_cast<size_t>(category)][static_cast<size_t>(part)];
    if (!slot) {
        switch (category) {
            case 0: slot = AmphoraShard(part); break;
            case 1: slot = FossilPart(part); break;
            case 2: slot = IdolPart(part); break;
            default: slot = RegaliaPart(part); break;
        }
    }
    return slot;
}

// Takes the midpoint of the box around the vertices, not their average, so dense detail on one
// side doesn't pull it over. The idol's base spans 0 to 0.30 in height and gives (0, 0.15, 0). An
// absent or empty mesh gives zero.
glm::vec3 TreasureModels::PartCenter(int category, int part) {
    const MeshPtr mesh = PartMesh(category, part);
    if (!mesh || mesh->vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 lo = mesh->vertices.front(), hi = lo;
    for (const glm::vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return (lo + hi) * 0.5f;
}

}  // namespace stratum
