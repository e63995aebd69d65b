#include "shell/EnvironmentDecor.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/EnvironmentData.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

using engine::Color;

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Scenery placement must not draw from the game's seeded generator, or the
// decor would change what the diggers do; a hash of the level name instead.
struct Scatter {
    uint32_t state;
    explicit Scatter(const std::string& seed) : state(static_cast<uint32_t>(std::hash<std::string>{}(seed)) | 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000u) / 10000.0f;
    }
};

void AddModel(engine::GameObject& parent, const char* name, engine::MeshBuilder& builder) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.AddComponent<engine::MeshFilter>().SetMesh(builder.Build());
    o.AddComponent<engine::MeshRenderer>();
}

void Tree(engine::MeshBuilder& b, glm::vec3 at, float scale, const Color& leaves) {
    b.AddPrism(at, 0.12f * scale, 0.09f * scale, 0.7f * scale, 6, {0.45f, 0.3f, 0.18f, 1});
    b.AddPrism(at + glm::vec3(0, 0.5f * scale, 0), 0.6f * scale, 0.0f, 1.0f * scale, 7, leaves);
    b.AddPrism(at + glm::vec3(0, 1.0f * scale, 0), 0.45f * scale, 0.0f, 0.8f * scale, 7, Shade(leaves, 1.12f));
}

void Hut(engine::MeshBuilder& b, glm::vec3 at) {
    const Color wall{0.86f, 0.72f, 0.52f, 1}, roof{0.78f, 0.32f, 0.24f, 1}, door{0.42f, 0.27f, 0.16f, 1};
    b.AddBox(at + glm::vec3(0, 0.45f, 0), {1.3f, 0.9f, 1.1f}, wall);
    // A pitched roof from two slanted quads and the gable ends.
    const glm::vec3 e0 = at + glm::vec3(-0.75f, 0.9f, -0.65f), e1 = at + glm::vec3(0.75f, 0.9f, -0.65f);
    const glm::vec3 e2 = at + glm::vec3(0.75f, 0.9f, 0.65f), e3 = at + glm::vec3(-0.75f, 0.9f, 0.65f);
    const glm::vec3 r0 = at + glm::vec3(-0.75f, 1.45f, 0), r1 = at + glm::vec3(0.75f, 1.45f, 0);
    b.AddQuad(e0, r0, r1, e1, roof);
    b.AddQuad(e2, r1, r0, e3, Shade(roof, 0.9f));
    b.AddTriangle(e1, r1, e2, wall);
    b.AddTriangle(e3, r0, e0, wall);
    b.AddBox(at + glm::vec3(0.66f, 0.32f, 0), {0.04f, 0.62f, 0.4f}, door);
    b.AddBox(at + glm::vec3(0.2f, 1.45f, 0.25f), {0.18f, 0.4f, 0.18f}, {0.5f, 0.5f, 0.55f, 1});
}

}  // namespace

void EnvironmentDecor::Start() {
    const LevelGenerator* found = engine::FindObjectOfType<LevelGenerator>();
    if (!found) return;
    const LevelGenerator& generator = *found;
    const LevelData* level = generator.CurrentLevel();
    const auto* env = gameObject().GetComponent<EnvironmentData>();
    if (!level || !env) return;
    const glm::vec2 size(static_cast<float>(generator.size.x), static_cast<float>(generator.size.y));
    const float depth = static_cast<float>(generator.TotalHeight());
    // The ring a shade darker than the pit's top, so the pit's edge reads.
    const Color grass = Shade(level->upColor, 0.82f);
    const Color earth = level->layers.empty() ? Color{0.45f, 0.32f, 0.2f, 1} : Shade(level->layers.back().sideColor, 0.95f);
    const Color rock = level->layers.empty() ? Color{0.4f, 0.4f, 0.42f, 1} : Shade(level->layers.front().sideColor, 0.8f);
    const float m = 7.0f;  // width of the ground ring

    // Ground ring: earth walls down to the bedrock, a grass slab on top.
    engine::MeshBuilder ground("Ground");
    auto slab = [&](glm::vec2 lo, glm::vec2 hi) {
        const glm::vec2 c = (lo + hi) * 0.5f, s = hi - lo;
        ground.AddBox({c.x, -depth * 0.5f - 0.6f, c.y}, {s.x, depth + 1.0f, s.y}, earth);
        ground.AddBox({c.x, -0.05f, c.y}, {s.x, 0.12f, s.y}, grass);
    };
    slab({-m, -m}, {0, size.y + m});
    slab({size.x, -m}, {size.x + m, size.y + m});
    slab({0, -m}, {size.x, 0});
    slab({0, size.y}, {size.x, size.y + m});
    // Bedrock under the last row, seen once the level is dug out.
    ground.AddBox({size.x * 0.5f, -depth - 0.6f, size.y * 0.5f}, {size.x, 1.2f, size.y}, Shade(rock, 0.7f));
    AddModel(gameObject(), "Ground", ground);

    // The hut stands on the ground just outside the spawn point's edge.
    const glm::vec2 spawn(static_cast<float>(env->spawnPoint.x) + 0.5f, static_cast<float>(env->spawnPoint.y) + 0.5f);
    glm::vec2 out = spawn - size * 0.5f;
    out = std::abs(out.x) >= std::abs(out.y) ? glm::vec2(out.x < 0 ? -1 : 1, 0) : glm::vec2(0, out.y < 0 ? -1 : 1);
    glm::vec2 edge = spawn;
    if (out.x < 0) edge.x = 0; else if (out.x > 0) edge.x = size.x;
    if (out.y < 0) edge.y = 0; else if (out.y > 0) edge.y = size.y;
    engine::MeshBuilder props("Props");
    Hut(props, {edge.x + out.x * 1.6f, 0.0f, edge.y + out.y * 1.6f});

    // The lift shaft at the stairs: two rails and rungs down the column.
    for (const glm::ivec2& stair : {env->pathIn.stairPoint, env->pathOut.stairPoint}) {
        const glm::vec3 top(static_cast<float>(stair.x) + 0.5f, 0.0f, static_cast<float>(stair.y) + 0.5f);
        const Color wood{0.55f, 0.38f, 0.22f, 1};
        for (float side : {-0.38f, 0.38f}) props.AddBox(top + glm::vec3(side, -depth * 0.5f + 0.25f, -0.42f), {0.07f, depth + 0.5f, 0.07f}, wood);
        for (float y = 0.0f; y > -depth; y -= 0.5f) props.AddBox(top + glm::vec3(0, y, -0.42f), {0.76f, 0.05f, 0.05f}, Shade(wood, 1.15f));
    }

    // Fence posts along the rim, rocks and trees scattered on the ring.
    Scatter scatter(level->name);
    const Color post{0.62f, 0.45f, 0.28f, 1};
    for (float x = -0.6f; x <= size.x + 0.6f; x += 1.2f)
        for (float z : {-0.6f, size.y + 0.6f}) props.AddBox({x, 0.3f, z}, {0.12f, 0.6f, 0.12f}, post);
    for (float z = -0.6f; z <= size.y + 0.6f; z += 1.2f)
        for (float x : {-0.6f, size.x + 0.6f}) props.AddBox({x, 0.3f, z}, {0.12f, 0.6f, 0.12f}, post);
    for (int i = 0; i < 40; ++i) {
        const float a = scatter.Next() * 6.2831853f, r = 1.8f + scatter.Next() * (m - 2.4f);
        glm::vec2 p = size * 0.5f + glm::vec2(std::cos(a), std::sin(a)) * (glm::length(size) * 0.5f + r);
        p = glm::clamp(p, glm::vec2(-m + 0.8f), size + glm::vec2(m - 0.8f));
        const bool inPit = p.x > -1.2f && p.y > -1.2f && p.x < size.x + 1.2f && p.y < size.y + 1.2f;
        // Nothing tall between the camera (over the +x/+z corner) and the pit.
        const bool facingCamera = p.x > size.x * 0.5f && p.y > size.y * 0.5f;
        if (inPit || facingCamera || glm::length(p - (edge + out * 1.6f)) < 1.6f) continue;
        if (i % 3 == 0) {
            props.AddBall({p.x, 0.1f, p.y}, 0.25f + scatter.Next() * 0.25f, rock);
        } else {
            Tree(props, {p.x, 0.0f, p.y}, 0.8f + scatter.Next() * 0.6f, Shade(grass, 0.75f + scatter.Next() * 0.2f));
        }
    }
    AddModel(gameObject(), "Props", props);
}

}  // namespace stratum
