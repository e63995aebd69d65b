// The standard templates of the level's objects.
#include "level/LevelPrefabs.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "level/EnvironmentData.h"

namespace stratum {

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A null mesh is accepted: the object still gets its filter and renderer, and the filter can be
// given a mesh later.
engine::GameObject& MeshObject(std::string name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& object = engine::GameObject::Create(std::move(name), parent);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>();
    return object;
}

// Idle until triggered, then the hands go round.
engine::AnimatorController ClockController() {
    engine::AnimatorController controller;
    controller.states = {{"idle", 1.0f, true, 1.0f, {}}, {"play", 1.0f, true, 1.0f, {}}};
    controller.defaultState = "idle";
    engine::AnimatorTransition play;
    play.to = "play";
    play.conditions = {engine::AnimatorCondition::Triggered("play")};
    // This is the one transition, and it leads into "play"; none leads back to "idle", so the
    // trigger starts the motion but nothing in the controller ends it.
    controller.transitions = {play};
    return controller;
}

}  // namespace

const std::shared_ptr<engine::Mesh>& LevelPrefabs::UnitCube() {
    // Built on the first call and then shared by every block object, so a change to this mesh
    // would show on all of them at once.
    static const std::shared_ptr<engine::Mesh> cube = [] {
        engine::MeshBuilder builder("Block");
        builder.AddBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kWhite);
        return builder.Build();
    }();
    return cube;
}

// Starts without a mesh because its shape depends on the level's cells; LevelGenerator::CreateMesh
// takes the filter of such an object.
engine::GameObject& LevelPrefabs::Layer(engine::Transform* parent) { return MeshObject("Layer", parent, nullptr); }

engine::GameObject& LevelPrefabs::Block(engine::Transform* parent) { return MeshObject("Block", parent, UnitCube()); }

// Unlike the block cube, the ball mesh is built anew on each call, so each explosion has its own.
engine::GameObject& LevelPrefabs::Explosion(engine::Transform* parent) {
    engine::MeshBuilder builder("Explosion");
    builder.AddBall({0.0f, 0.0f, 0.0f}, 0.6f, {1.0f, 0.55f, 0.1f, 1.0f});
    engine::GameObject& object = MeshObject("Explosion", parent, builder.Build());
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    renderer->material.SetColor("_Emission", {1.0f, 0.45f, 0.05f, 1.0f});
    renderer->castShadows = false;
    return object;
}

engine::GameObject& LevelPrefabs::Environment(const LevelEnvironment& environment) {
    engine::GameObject& root = engine::GameObject::Create("Environment");
    auto& data = root.AddComponent<EnvironmentData>();
    data.spawnPoint = environment.spawnPoint;
    data.pathIn = environment.pathIn;
    data.pathOut = environment.pathOut;

    engine::MeshBuilder builder("Clock");
    builder.AddPrism({0.0f, 0.0f, 0.0f}, 0.12f, 0.12f, 1.2f, 6, {0.35f, 0.25f, 0.18f, 1.0f});
    // The dial starts at 1.2, the height of the post below it, so it rests on top; changing one
    // number means changing the other.
    builder.AddPrism({0.0f, 1.2f, 0.0f}, 0.45f, 0.45f, 0.12f, 12, {0.95f, 0.92f, 0.80f, 1.0f});
    engine::GameObject& clock = MeshObject("Clock", &root.transform(), builder.Build());
    // The clock position is a point on the ground plane: its y becomes the local z, and the height
    // stays 0.
    clock.transform().SetLocalPosition({environment.clockPosition.x, 0.0f, environment.clockPosition.y});
    // Hidden before its components awaken: shown only while a clock bonus runs.
    clock.SetActive(false);
    data.clock = &clock.AddComponent<engine::Animator>(ClockController());
    data.clock->SetPosesOnly(true);
    return root;
}

// The treasures get colliders but no meshes, so they can be found by physics probes and are not
// drawn.
engine::GameObject& LevelPrefabs::Treasures(const LevelData& level, int layer) {
    engine::GameObject& parent = engine::GameObject::Create("Treasures");
    // Rows count up from the bottom while the surface lies at world height 0, so placing a
    // treasure needs the total: with 10 rows, row 9 spans heights -1 to 0.
    const int totalHeight = level.TotalHeight();
    for (const BuriedTreasure& buried : level.treasuresParts) {
        engine::GameObject& child = engine::GameObject::Create(
            fmt::format("Treasure {}.{}", buried.indexCategory, buried.indexPart), &parent.transform());
        child.SetLayer(layer);
        child.transform().SetPosition(buried.WorldCenter(totalHeight));
        // All shapes of one part go on the same object, so a hit on any of them leads to the same
        // treasure.
        for (const TreasureCollider& shape : buried.colliders) {
            if (shape.shape == TreasureColliderShape::Box) {
                // The collider takes full edge lengths, so a half extent of 0.5 becomes 1.
                child.AddComponent<engine::BoxCollider>(shape.center, shape.halfExtents * 2.0f);
            } else {
                child.AddComponent<engine::SphereCollider>(shape.center, shape.radius);
            }
        }
    }
    return parent;
}

}  // namespace stratum
