// Designer data of the levels: plain structs with defaults, filled from
// assets/levels/NAME.json and the "level" section of assets/game.json by
// LevelDataLoader, which checks every field before any of this is built.
//
// Coordinates: a cell is (x, y, z) with x < size.x, z < size.y and y the row
// counted up from 0 at the bottom of the level. 2-D points are (x, z) columns.
#pragma once

#include "core/Number.h"
#include "engine/math/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace stratum {

// One horizontal band of blocks.
struct LayerView {
    int height = 1;          // rows
    int minHealthBlock = 1;  // lowest block health, inclusive
    int maxHealthBlock = 2;  // upper bound of block health, exclusive (equal bounds give minHealthBlock)
    Number profit;           // money per destroyed block before multipliers, as the designer entered it
    engine::Color sideColor;
};

// A walk over the surface: the intermediate points in order, then the stairs.
struct CharacterPath {
    std::vector<glm::ivec2> intermediatePoints;  // (x, z) columns
    glm::ivec2 stairPoint{0, 0};                 // (x, z): the column at the foot of the stairs
};

// What the level's environment template is built from.
struct LevelEnvironment {
    glm::ivec2 spawnPoint{0, 0};  // (x, z): where diggers appear and where sleepers leave
    CharacterPath pathIn;         // spawn point to the stairs down
    CharacterPath pathOut;        // listed from the spawn side; walked last to first
    glm::vec2 clockPosition{0.0f, 0.0f};  // (x, z) in world units on the ground; may lie outside the pit
};

enum class TreasureColliderShape { Box, Sphere };

// One collision volume of a buried treasure, on the treasure layer.
struct TreasureCollider {
    TreasureColliderShape shape = TreasureColliderShape::Box;
    glm::vec3 center{0.0f, 0.0f, 0.0f};        // world units, from the centre of the treasure's cell
    glm::vec3 halfExtents{0.5f, 0.5f, 0.5f};  // boxes only, world units
    float radius = 0.5f;                       // spheres only, world units
};

// A treasure object buried in the level, as its file describes it; the
// treasure collection's template turns it into an object with TreasureData.
struct BuriedTreasure {
    glm::ivec3 position{0, 0, 0};  // the cell whose centre is the treasure's origin
    std::vector<TreasureCollider> colliders;
    int indexCategory = 0;         // into the treasure categories
    int indexPart = 0;             // into that category's parts
    float finalDistance = 1.0f;    // world units in front of the crushing camera
    std::string model;             // id of the procedural model

    // World position of the origin in a level of `totalHeight` rows.
    glm::vec3 WorldCenter(int totalHeight) const;
};

// The colours of one stratum of the endless level.
struct StratumColors {
    engine::Color backgroundColor;
    engine::Color upColor;
    engine::Color topSideColor;     // the top layer's walls
    engine::Color bottomSideColor;  // the deepest layer's; layers between blend
};

// How the endless level grows with each round, one stratum deeper than the
// last. Stratum 1 is the level as its file gives it; stratum s multiplies
// block health by healthGrowth^(s-1) and layer profit by profitGrowth^(s-1),
// and raises four caps by their steps times (s - 1).
struct StrataData {
    bool present = false;      // the level's file has a "strata" section
    float healthGrowth = 1.0f;  // per stratum
    float profitGrowth = 1.0f;  // per stratum
    int profitCapStep = 0;      // levels per stratum
    int damageCapStep = 0;
    int staminaCapStep = 0;
    int criticalChanceCapStep = 0;
    // Strata 2, 3, ...; the last entry goes on for every deeper stratum.
    std::vector<StratumColors> palette;
};

// One level. Its name is the file's stem and its save key.
struct LevelData {
    std::string name;
    LevelEnvironment environmentPrefab;
    std::vector<BuriedTreasure> treasuresParts;
    engine::Color backgroundColor;
    engine::Color upColor;
    std::vector<LayerView> layers;  // bottom first: layers[0] is the deepest
    int maxProfitLevel = 1;
    int maxSpeedLevel = 1;
    int maxCountWorkers = 1;
    int maxDamageLevel = 1;
    int maxStaminaLevel = 1;
    int maxCriticalChanceLevel = 1;
    int coefficientExpirienceMoney = 0;
    // Read only from the endless level's file.
    StrataData strata;

    // Sum of the layer heights, in rows.
    int TotalHeight() const;
};

// The level generator's own designer values ("level" in assets/game.json).
struct LevelGeneratorData {
    glm::ivec2 size{10, 10};  // cells along x (size.x) and along z (size.y)
    float animationTimeDiggingBlock = 0.1f;  // game seconds of a block object's shrink
    bool hideBackSides = true;               // leave out faces toward -x and -z
    std::vector<std::string> levels;         // story level names, in play order
    std::string endlessLevel;                // played after the last story level, again and again
};

// Everything the level generator is built from, checked and loaded.
struct LevelSet {
    LevelGeneratorData generator;
    std::vector<LevelData> levels;  // in the order of generator.levels
    LevelData endlessLevel;
};

// Part counts of the treasure categories, in category order; treasure indexes
// are checked against it.
struct TreasureCatalogue {
    std::vector<int> partCounts;

    // Four categories of six parts each.
    static TreasureCatalogue Default();
};

}  // namespace stratum
