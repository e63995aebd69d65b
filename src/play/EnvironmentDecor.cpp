#include "play/EnvironmentDecor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/EnvironmentData.h"
#include "level/Grid3.h"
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

// The rows of each layer as world heights, bottom first, with their colours.
struct Band {
    float bottom, top;
    Color color;
};

std::vector<Band> Bands(const LevelData& level) {
    std::vector<Band> bands;
    const float total = static_cast<float>(level.TotalHeight());
    float first = 0.0f;
    for (const LayerView& layer : level.layers) {
        const float h = static_cast<float>(layer.height);
        // A shade darker than the blocks, so the pit's floor stands out
        // against its walls.
        bands.push_back({first - total, first + h - total, Shade(layer.sideColor, 0.88f)});
        first += h;
    }
    return bands;
}

// A block of ground from `lo` to `hi` (x, z), from the bedrock up to `top`,
// one box per layer band.
void Strata(engine::MeshBuilder& b, const std::vector<Band>& bands, glm::vec2 lo, glm::vec2 hi, float top,
            bool seams) {
    const glm::vec2 c = (lo + hi) * 0.5f, s = hi - lo;
    for (const Band& band : bands) {
        const float t = std::min(band.top, top);
        if (t <= band.bottom + 0.001f) continue;
        b.AddBox({c.x, (band.bottom + t) * 0.5f, c.y}, {s.x, t - band.bottom, s.y}, band.color);
        // A darker seam where one layer lies on the next, so neighbouring
        // layers of close colours still read as two bands.
        if (seams && band.top <= top && band.top < -0.01f)
            b.AddBox({c.x, band.top - 0.06f, c.y}, {s.x + 0.02f, 0.12f, s.y + 0.02f}, Shade(band.color, 0.7f));
    }
}

// World height of the floor of column (x, z): the top of its highest block.
float ColumnFloor(const LevelGenerator& g, glm::ivec2 column) {
    const Grid3<int>& cells = g.Cells();
    if (!cells.Contains(column.x, 0, column.y)) return 0.0f;
    for (int y = cells.GetLength(1) - 1; y >= 0; --y)
        if (cells.Get(column.x, y, column.y) > 0) return static_cast<float>(y + 1 - g.TotalHeight());
    return static_cast<float>(-g.TotalHeight());
}

// Unit step from the grid toward `column` when it lies outside the grid,
// else toward the nearest outer side.
glm::vec2 Outward(glm::ivec2 column, glm::ivec2 size) {
    if (column.x < 0) return {-1, 0};
    if (column.y < 0) return {0, -1};
    if (column.x >= size.x) return {1, 0};
    if (column.y >= size.y) return {0, 1};
    const int toLeft = column.x, toBack = column.y, toRight = size.x - 1 - column.x, toFront = size.y - 1 - column.y;
    const int m = std::min({toLeft, toBack, toRight, toFront});
    if (m == toLeft) return {-1, 0};
    if (m == toBack) return {0, -1};
    if (m == toRight) return {1, 0};
    return {0, 1};
}

// A scaffold tower in a stair column from its floor to the surface, with a
// ladder against the pit wall and a head frame above the rim.
void Scaffold(engine::MeshBuilder& b, glm::ivec2 column, float floor, glm::ivec2 size) {
    const Color wood{0.58f, 0.4f, 0.23f, 1}, light = Shade(wood, 1.2f), rope{0.85f, 0.8f, 0.65f, 1};
    const glm::vec3 base(static_cast<float>(column.x) + 0.5f, 0.0f, static_cast<float>(column.y) + 0.5f);
    const float top = 1.1f, height = top - floor;
    for (float sx : {-0.43f, 0.43f})
        for (float sz : {-0.43f, 0.43f})
            b.AddBox(base + glm::vec3(sx, floor + height * 0.5f, sz), {0.07f, height, 0.07f}, wood);
    // Braces every row on the two far faces only: the faces toward the
    // camera (+x, +z) stay open, or a digger at the tower's foot would be
    // seen through bars. Planks at the floor.
    for (float y = std::ceil(floor); y <= 0.01f; y += 1.0f) {
        b.AddBox(base + glm::vec3(0, y + 0.04f, -0.43f), {0.9f, 0.05f, 0.05f}, light);
        b.AddBox(base + glm::vec3(-0.43f, y + 0.04f, 0), {0.05f, 0.05f, 0.9f}, light);
    }
    b.AddBox(base + glm::vec3(0, floor + 0.03f, 0), {0.84f, 0.05f, 0.84f}, light);
    // The ladder on the wall side.
    const glm::vec2 out = Outward(column, size);
    const glm::vec3 wall(out.x * 0.36f, 0.0f, out.y * 0.36f);
    const glm::vec3 across(std::abs(out.y), 0.0f, std::abs(out.x));
    for (float side : {-0.22f, 0.22f})
        b.AddBox(base + wall + across * side + glm::vec3(0, floor + height * 0.5f - 0.3f, 0),
                 glm::vec3(0.05f) + glm::vec3(0, height - 0.6f, 0), wood);
    for (float y = floor + 0.25f; y < 0.6f; y += 0.33f)
        b.AddBox(base + wall + glm::vec3(0, y, 0), across * 0.44f + glm::vec3(0.04f, 0.04f, 0.04f), light);
    // Head frame: a crossbar over the column with a pulley and its rope.
    b.AddBox(base + glm::vec3(0, top, 0), across * 0.95f + glm::vec3(0.08f, 0.08f, 0.08f), wood);
    b.AddBall(base + glm::vec3(0, top - 0.14f, 0), 0.12f, {0.4f, 0.4f, 0.44f, 1});
    b.AddBox(base + glm::vec3(0, (top + floor) * 0.5f, 0), {0.02f, top - floor - 0.2f, 0.02f}, rope);
}

}  // namespace

void EnvironmentDecor::Start() {
    if (!gameObject().world().Presented()) return;
    generator_ = engine::FindObjectOfType<LevelGenerator>();
    const LevelGenerator* found = generator_.Get();
    if (!found) return;
    const LevelGenerator& generator = *found;
    const LevelData* level = generator.CurrentLevel();
    const auto* env = gameObject().GetComponent<EnvironmentData>();
    if (!level || !env) return;
    const glm::vec2 size(static_cast<float>(generator.size.x), static_cast<float>(generator.size.y));
    const float depth = static_cast<float>(generator.TotalHeight());
    const std::vector<Band> bands = Bands(*level);
    // The ring a shade darker than the pit's top, so the pit's edge reads.
    const Color grass = Shade(level->upColor, 0.82f);
    const Color rock = level->layers.empty() ? Color{0.4f, 0.4f, 0.42f, 1} : Shade(level->layers.front().sideColor, 0.8f);
    const float m = RingWidth;

    // The far side of the ring (-x and -z of the pit) at full height, with
    // grass on top; the near side is cut and follows the dig.
    engine::MeshBuilder ground("Ground");
    Strata(ground, bands, {-m, -m}, {0, size.y}, 0.0f, true);
    Strata(ground, bands, {0, -m}, {size.x, 0}, 0.0f, true);
    ground.AddBox({-m * 0.5f, -0.05f, (size.y - m) * 0.5f}, {m, 0.12f, size.y + m}, grass);
    ground.AddBox({size.x * 0.5f, -0.05f, -m * 0.5f}, {size.x, 0.12f, m}, grass);
    // Bedrock under the last row and the whole island, seen once the level is dug out.
    ground.AddBox({size.x * 0.5f, -depth - 0.6f, size.y * 0.5f}, {size.x + 2 * m, 1.2f, size.y + 2 * m},
                  Shade(rock, 0.7f));
    AddModel(gameObject(), "Ground", ground);

    // The hut stands behind the spawn point, away from the pit.
    const glm::ivec2 spawnColumn = env->spawnPoint;
    const glm::vec2 spawn(static_cast<float>(spawnColumn.x) + 0.5f, static_cast<float>(spawnColumn.y) + 0.5f);
    const glm::vec2 out = Outward(spawnColumn, generator.size);
    const glm::vec2 hut = spawn + out * 1.5f;
    engine::MeshBuilder props("Props");
    Hut(props, {hut.x, 0.0f, hut.y});

    // The ground the walks use, kept clear of props.
    std::vector<glm::vec2> walks{spawn};
    for (const CharacterPath* path : {&env->pathIn, &env->pathOut}) {
        for (const glm::ivec2& p : path->intermediatePoints) walks.push_back(glm::vec2(p) + 0.5f);
        walks.push_back(glm::vec2(path->stairPoint) + 0.5f);
    }
    const auto nearWalk = [&walks](glm::vec2 p, float r) {
        for (const glm::vec2& w : walks)
            if (glm::length(p - w) < r) return true;
        return false;
    };

    // Fence posts along the far rim, with gaps where the walks cross it.
    const Color post{0.62f, 0.45f, 0.28f, 1};
    for (float z = 0.3f; z < size.y; z += 1.2f)
        if (!nearWalk({-0.1f, z}, 0.75f)) props.AddBox({-0.1f, 0.3f, z}, {0.1f, 0.6f, 0.1f}, post);
    for (float x = 0.3f; x < size.x; x += 1.2f)
        if (!nearWalk({x, -0.1f}, 0.75f)) props.AddBox({x, 0.3f, -0.1f}, {0.1f, 0.6f, 0.1f}, post);

    // Rocks and trees scattered on the far side of the ring.
    Scatter scatter(level->name);
    for (int i = 0; i < 60; ++i) {
        const glm::vec2 p(-m + 0.6f + scatter.Next() * (size.x + m - 1.2f), -m + 0.6f + scatter.Next() * (size.y + m - 1.2f));
        const bool onRing = p.x < -0.9f || p.y < -0.9f;
        if (!onRing || nearWalk(p, 1.2f) || glm::length(p - hut) < 1.8f || glm::length(p - level->environmentPrefab.clockPosition) < 1.0f)
            continue;
        if (i % 3 == 0) {
            props.AddBall({p.x, 0.1f, p.y}, 0.25f + scatter.Next() * 0.25f, rock);
        } else {
            Tree(props, {p.x, 0.0f, p.y}, 0.8f + scatter.Next() * 0.6f, Shade(grass, 0.75f + scatter.Next() * 0.2f));
        }
    }
    AddModel(gameObject(), "Props", props);

    engine::GameObject& following = engine::GameObject::Create("CutAndScaffolding", &gameObject().transform());
    following_ = &following.AddComponent<engine::MeshFilter>();
    following.AddComponent<engine::MeshRenderer>();
    LateUpdate();
}

void EnvironmentDecor::LateUpdate() {
    const LevelGenerator* generator = generator_.Get();
    const auto* env = gameObject().GetComponent<EnvironmentData>();
    if (!generator || !env || !following_ || generator->TotalHeight() <= 0) return;
    const float workTop = static_cast<float>(generator->GetLastLevel() + 1 - generator->TotalHeight());
    const float cut = std::clamp(CutHeight(workTop), static_cast<float>(-generator->TotalHeight()), 0.0f);
    const glm::ivec2 floors(static_cast<int>(ColumnFloor(*generator, env->pathIn.stairPoint)),
                            static_cast<int>(ColumnFloor(*generator, env->pathOut.stairPoint)));
    if (cut == cut_ && floors == stairFloors_) return;
    cut_ = cut;
    stairFloors_ = floors;
    BuildFollowing(cut, floors);
}

void EnvironmentDecor::BuildFollowing(float cut, glm::ivec2 stairFloors) {
    const LevelGenerator* generator = generator_.Get();
    const auto* env = gameObject().GetComponent<EnvironmentData>();
    engine::MeshFilter* filter = following_.Get();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    if (!generator || !env || !filter || !level) return;
    const glm::vec2 size(static_cast<float>(generator->size.x), static_cast<float>(generator->size.y));
    const float m = RingWidth;
    engine::MeshBuilder b("CutAndScaffolding");
    // The near side, cut: its top is the section of the strata at the cut.
    const std::vector<Band> bands = Bands(*level);
    Strata(b, bands, {size.x, -m}, {size.x + m, size.y + m}, cut, false);
    Strata(b, bands, {-m, size.y}, {size.x, size.y + m}, cut, false);
    const glm::ivec2 stairs[2] = {env->pathIn.stairPoint, env->pathOut.stairPoint};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && stairs[1] == stairs[0]) break;
        Scaffold(b, stairs[i], static_cast<float>(i == 0 ? stairFloors.x : stairFloors.y), generator->size);
    }
    filter->SetMesh(b.Build());
}

}  // namespace stratum
