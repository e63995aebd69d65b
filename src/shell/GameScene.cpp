#include "shell/GameScene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SaveManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"
#include "level/LevelPrefabs.h"
#include "level/LevelSaver.h"
#include "shell/CameraRig.h"
#include "shell/EnvironmentDecor.h"

namespace stratum {
namespace {

void BuildSaveManager(const GameAssets& assets) {
    engine::GameObject& saves = engine::GameObject::Create("SaveManager");
    auto& saveManager = saves.AddComponent<Korvel::Save::SaveManager>();
    saveManager.nameProject = assets.save.nameProject;
    saveManager.isBanSave = assets.save.isBanSave;
}

engine::Camera& BuildCameraAndLight() {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 48.0f;
    camera.farClipPlane = 140.0f;
    cameraObject.AddComponent<CameraRig>();

    engine::GameObject& sun = engine::GameObject::Create("Directional Light");
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1.0f, 0.95f, 0.86f, 1.0f};
    light.intensity = 0.72f;
    light.ambient = {0.42f, 0.44f, 0.5f, 1.0f};
    // From above the camera's side, so the walls it sees are lit.
    sun.transform().SetRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(-0.55f, -1.0f, -0.35f)), glm::vec3(0, 1, 0)));
    return camera;
}

void BuildLevelGenerator(const GameAssets& assets, engine::Camera& camera) {
    engine::GameObject& object = engine::GameObject::Create("LevelGenerator");
    auto& saver = object.AddComponent<LevelSaver>();
    auto& generator = object.AddComponent<LevelGenerator>();
    generator.SetDesignerData(assets.levels);
    generator.cam = &camera;
    generator.levelSaver = &saver;
    generator.environmentPrefab = [](const LevelEnvironment& environment) -> engine::GameObject& {
        engine::GameObject& copy = LevelPrefabs::Environment(environment);
        copy.AddComponent<EnvironmentDecor>();
        return copy;
    };
}

}  // namespace

void GameScene::Register(engine::World& world, const GameAssets& assets) {
    world.RegisterScene(Name, [&assets](engine::SceneSteps& steps) {
        steps.Add([&assets] {
            BuildSaveManager(assets);
            engine::Camera& camera = BuildCameraAndLight();
            BuildLevelGenerator(assets, camera);
        });
    });
}

}  // namespace stratum
