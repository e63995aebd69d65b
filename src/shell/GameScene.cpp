#include "shell/GameScene.h"

#include "core/SaveManager.h"
#include "engine/scene/World.h"

namespace stratum {

void GameScene::Register(engine::World& world, const GameAssets& assets) {
    world.RegisterScene(Name, [&assets](engine::SceneSteps& steps) {
        steps.Add([&assets] {
            engine::GameObject& saves = engine::GameObject::Create("SaveManager");
            auto& saveManager = saves.AddComponent<Korvel::Save::SaveManager>();
            saveManager.nameProject = assets.save.nameProject;
            saveManager.isBanSave = assets.save.isBanSave;
        });
    });
}

}  // namespace stratum
