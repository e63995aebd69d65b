// The level's templates: factories that build the objects the level generator
// places (layer, block, environment, treasures, explosion) from the designer
// data. Each object carries what the renderer draws: a mesh slot, a renderer
// with its material, or a procedural model id.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelData.h"

namespace stratum {

// Places a copy under `parent` (nullptr: a scene root); the caller positions it.
using ObjectPrefab = std::function<engine::GameObject&(engine::Transform* parent)>;
// Places a copy of a level's environment, carrying EnvironmentData.
using EnvironmentPrefab = std::function<engine::GameObject&(const LevelEnvironment& environment)>;
// Places the parent object of a level's treasures: one direct child per buried
// treasure, at its world place, with its collision volumes on the treasure
// layer already answering the probe.
using TreasuresPrefab = std::function<engine::GameObject&(const LevelData& level)>;

class LevelPrefabs {
public:
    // The object layer of treasure volumes when the scene names none.
    static constexpr int DefaultTreasureLayer = 8;

    // An empty mesh slot and a renderer; the generator fills both.
    static engine::GameObject& Layer(engine::Transform* parent);
    // A unit cube centred on its origin, drawn with its own material.
    static engine::GameObject& Block(engine::Transform* parent);
    // A short-lived flash of fire; the caller destroys it.
    static engine::GameObject& Explosion(engine::Transform* parent);
    // EnvironmentData and the clock prop (hidden, at the clock position).
    static engine::GameObject& Environment(const LevelEnvironment& environment);
    // Children named "Treasure <category>.<part>" on `layer`, in the order of
    // the level's treasures, each with its colliders only: the treasure
    // collection adds what the part is and how it looks.
    static engine::GameObject& Treasures(const LevelData& level, int layer);

    // The one cube mesh every block shares (blocks are scaled, never edited).
    static const std::shared_ptr<engine::Mesh>& UnitCube();
};

}  // namespace stratum
