// Level data for tests, built in a chain:
//   LevelBuilder("L").Pays(10).Layer(2, 1, 2).Layer(3).Bury(BoxTreasure({1, 1, 1}))
// Unset fields keep LevelData's defaults; each layer gets a side colour of its
// own and the level its own background and top colours, so a test can tell
// them apart. Layers go bottom first, as in LevelData.
#pragma once

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "core/Number.h"
#include "level/LevelData.h"

namespace stratum::testing {

class LevelBuilder {
public:
    explicit LevelBuilder(std::string name = "Fixture") {
        level_.name = std::move(name);
        level_.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        level_.upColor = {0.4f, 0.8f, 0.3f, 1.0f};
    }

    // The money each block of the layers added after this pays before
    // multipliers (0 until set).
    LevelBuilder& Pays(float money) {
        profit_ = Number::Raw(money, 0);
        return *this;
    }
    // A band of `height` rows on top of the others; block health from
    // `minHealth` up to `maxHealth`, exclusive, as in LayerView.
    LevelBuilder& Layer(int height, int minHealth = 1, int maxHealth = 2) {
        LayerView layer;
        layer.height = height;
        layer.minHealthBlock = minHealth;
        layer.maxHealthBlock = maxHealth;
        layer.profit = profit_;
        layer.sideColor = {0.1f * static_cast<float>(level_.layers.size() + 1), 0.05f, 0.02f, 1.0f};
        level_.layers.push_back(layer);
        return *this;
    }
    // Diggers appear on column (x, z) `column`, and both walks reach their
    // stairs there.
    LevelBuilder& Stair(glm::ivec2 column) {
        level_.environmentPrefab.spawnPoint = column;
        level_.environmentPrefab.pathIn.stairPoint = column;
        level_.environmentPrefab.pathOut.stairPoint = column;
        return *this;
    }
    // The level caps of the five upgrade tracks, and of the workers.
    LevelBuilder& Caps(int upgrades, int workers) {
        level_.maxProfitLevel = level_.maxSpeedLevel = level_.maxDamageLevel = level_.maxStaminaLevel =
            level_.maxCriticalChanceLevel = upgrades;
        level_.maxCountWorkers = workers;
        return *this;
    }
    LevelBuilder& ExpirienceCoefficient(int coefficient) {
        level_.coefficientExpirienceMoney = coefficient;
        return *this;
    }
    LevelBuilder& Bury(BuriedTreasure treasure) {
        level_.treasuresParts.push_back(std::move(treasure));
        return *this;
    }

    LevelData Build() const { return level_; }
    operator LevelData() const { return level_; }  // NOLINT: reads as the data it builds

private:
    LevelData level_;
    Number profit_;
};

// A treasure of one volume centred on its cell.
inline BuriedTreasure CellTreasure(glm::ivec3 cell, int part, TreasureCollider volume, std::string model) {
    BuriedTreasure t;
    t.position = cell;
    t.indexPart = part;
    t.colliders = {volume};
    t.model = std::move(model);
    return t;
}

// A box filling its cell (half-extent 0.55): found once the cells around it are dug.
inline BuriedTreasure BoxTreasure(glm::ivec3 cell, int part = 0) {
    return CellTreasure(cell, part, {TreasureColliderShape::Box, {0, 0, 0}, {0.55f, 0.55f, 0.55f}, 0.5f},
                        "amphora.shard1");
}

// A sphere inside its cell's block (radius 0.45): that one block is the treasure's.
inline BuriedTreasure SphereTreasure(glm::ivec3 cell, int part = 0) {
    return CellTreasure(cell, part, {TreasureColliderShape::Sphere, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.45f},
                        "fossil.skull");
}

// A box filling the cells from `from` to `to` (inclusive), a little over their faces.
inline BuriedTreasure BlockTreasure(glm::ivec3 from, glm::ivec3 to) {
    BuriedTreasure t;
    t.position = from;
    TreasureCollider box;
    box.center = glm::vec3(to - from) * 0.5f;
    box.halfExtents = (glm::vec3(to - from) + glm::vec3(1.0f)) * 0.5f + glm::vec3(0.05f);
    t.colliders = {box};
    return t;
}

}  // namespace stratum::testing
