// Warnings about level data.
#include "level/LevelWarnings.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "level/LevelGenerator.h"

namespace stratum {
namespace {

// Whether `point` (world units) lies within `reach` of one of the volumes.
bool Touches(const BuriedTreasure& treasure, glm::vec3 centre, glm::vec3 point, float reach) {
    // Collider centres are offsets from the treasure's centre. One volume within reach is enough,
    // and a treasure without colliders touches nothing.
    for (const TreasureCollider& collider : treasure.colliders) {
        const glm::vec3 offset = point - (centre + collider.center);
        if (collider.shape == TreasureColliderShape::Sphere) {
            if (glm::length(offset) <= collider.radius + reach) return true;
        } else {
            // Clamping finds the box point nearest to the offset, so the difference is zero for a
            // point inside. With half extents of 0.5, an offset of (0.8, 0, 0) leaves (0.3, 0, 0),
            // and 0.09 is compared with the squared reach.
            const glm::vec3 d = offset - glm::clamp(offset, -collider.halfExtents, collider.halfExtents);
            if (glm::dot(d, d) <= reach * reach) return true;
        }
    }
    return false;
}

struct Track {
    const char* field;
    int LevelData::*cap;
};

constexpr std::array<Track, 5> kLevelTracks{{{"maxProfitLevel", &LevelData::maxProfitLevel},
                                             {"maxSpeedLevel", &LevelData::maxSpeedLevel},
                                             {"maxDamageLevel", &LevelData::maxDamageLevel},
                                             {"maxStaminaLevel", &LevelData::maxStaminaLevel},
                                             {"maxCriticalChanceLevel", &LevelData::maxCriticalChanceLevel}}};

}  // namespace

// Walks the cells around the treasure and counts how many of a cell's nine points touch a volume.
// The first cell with a partial count settles the answer.
bool LevelWarnings::EnclosedByABlock(const BuriedTreasure& treasure, const LevelData& level, float probeRadius) {
    const int totalHeight = level.TotalHeight();
    const glm::vec3 centre = treasure.WorldCenter(totalHeight);
    // Only cells near the treasure can be touched; the volumes are small.
    float extent = 0.0f;
    // The farthest a volume gets from the treasure's centre: its offset plus the sphere's radius
    // or the box's half diagonal. It bounds the search, so a new shape must be measured here as
    // well as in Touches.
    for (const TreasureCollider& c : treasure.colliders)
        extent = std::max(extent, glm::length(c.center) +
                                      (c.shape == TreasureColliderShape::Sphere ? c.radius : glm::length(c.halfExtents)));
    // The cast drops the fraction and the added 1 makes up for it: 0.9 + 0.3 gives 1.2, then 1,
    // then a reach of 2 cells.
    const int reach = static_cast<int>(extent + probeRadius) + 1;
    const glm::ivec3 p = treasure.position;
    for (int y = std::max(0, p.y - reach); y < std::min(totalHeight, p.y + reach + 1); ++y) {
        // Layers stack from the deepest up, so a row belongs to the first layer whose running
        // height exceeds it. With heights 2 and 3, row 1 falls in layers[0] and row 2 in
        // layers[1].
        const LayerView* layer = nullptr;
        for (int row = 0, i = 0; i < static_cast<int>(level.layers.size()); ++i) {
            row += level.layers[static_cast<size_t>(i)].height;
            if (y < row) {
                layer = &level.layers[static_cast<size_t>(i)];
                break;
            }
        }
        // A layer whose health range is 0 and 0 builds no blocks.
        if (!layer || layer->maxHealthBlock <= 0) continue;
        for (int x = p.x - reach; x <= p.x + reach; ++x)
            for (int z = p.z - reach; z <= p.z + reach; ++z) {
                // The surface is world height 0 and rows count up from the bottom: in a level 10
                // rows high, row 9 spans -1 to 0.
                const glm::vec3 corner{static_cast<float>(x), static_cast<float>(y - totalHeight),
                                       static_cast<float>(z)};
                int hits = Touches(treasure, centre, corner + glm::vec3(0.5f), probeRadius) ? 1 : 0;
                // The three low bits of i pick the corner along x, y and z: i = 5 is the one at +1
                // in x and z.
                for (int i = 0; i < 8; ++i)
                    if (Touches(treasure, centre,
                                corner + glm::vec3(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                                                   static_cast<float>((i >> 2) & 1)),
                                probeRadius))
                        ++hits;
                // A count of 8 or 9 means the volume covers nearly the whole cell, and such a cell
                // does not count as enclosing the treasure.
                if (hits >= 1 && hits < 8) return true;
            }
    }
    return false;
}

std::vector<engine::DataError> LevelWarnings::Check(const LevelData& level, const std::string& fileName) {
    std::vector<engine::DataError> warnings;
    const auto warn = [&](std::string field, std::string rule) {
        warnings.push_back(engine::DataError{fileName, std::move(field), std::move(rule)});
    };
    // Health is drawn from [min, max): a block of health 0 is no block.
    const bool anyBlock = std::any_of(level.layers.begin(), level.layers.end(),
                                      [](const LayerView& l) { return l.maxHealthBlock > 1 || l.minHealthBlock > 0; });
    // The pay and treasure checks below are skipped when there is no block, since this warning
    // already covers them.
    if (!anyBlock)
        warn("layers", "no layer holds a block with health above 0: the level is done as soon as it is built and "
                       "its treasures are dropped");
    const bool anyPay = std::any_of(level.layers.begin(), level.layers.end(),
                                    [](const LayerView& l) { return l.profit.ToFloat() > 0.0f; });
    if (anyBlock && !anyPay)
        warn("layers", "every layer's profit is 0: digging never pays, so no upgrade can ever be bought");
    for (const Track& track : kLevelTracks)
        if (level.*track.cap == 1)
            warn(track.field, "is 1: the track starts at its top level, so it can never be bought in this level");
    if (level.maxCountWorkers == 1)
        warn("maxCountWorkers", "is 1: the free first worker fills it, so no worker can ever be bought");
    // The probe radius is the generator's own constant, so changing it there changes this check
    // too.
    if (anyBlock)
        for (size_t i = 0; i < level.treasuresParts.size(); ++i)
            if (!EnclosedByABlock(level.treasuresParts[i], level, LevelGenerator::ChestProbeRadius))
                warn(fmt::format("treasuresParts[{}].colliders", i),
                     "no block touches the treasure's volume: the level drops it when it is built, so it can "
                     "never be found");
    return warnings;
}

}  // namespace stratum
