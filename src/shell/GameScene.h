// The composition root: registers the scene "Main" built from the designer
// data, with every reference between the managers wired here and nowhere else.
#pragma once

#include <functional>
#include <string>

#include "shell/GameAssets.h"

namespace engine {
class SceneSteps;
class World;
}

namespace stratum {

class ServiceClients;

// GameScene::Register's choices besides the data and the partners; each is
// as GameScene::Partners describes it.
struct GameSceneOptions {
    bool developerKeys = false;
    std::string startLevel;
    bool watch = false;
};

class GameScene {
public:
    static constexpr const char* Name = "Main";

    // What the scene is wired to besides the designer data.
    struct Partners {
        // Ads, analytics and crash reports (must outlive the World); without,
        // ads stay off and events are dropped.
        ServiceClients* clients = nullptr;
        // Makes the sound and haptics managers in the scene being built;
        // empty: the mixer over the shipped sounds and the device vibrator.
        std::function<void()> audio;
        // The developer's keyboard shortcuts (P fills the experience bar).
        bool developerKeys = false;
        // The level to start on instead of the saved one (a story level's or
        // the endless level's name); empty: the saved one.
        std::string startLevel;
        // Reload the designer data from its folder when a file changes.
        bool watch = false;
    };


    // `assets` must outlive the World's use of the scene.
    // With `clients` (which must outlive the World), the scene gets its ads,
    // analytics and crash-report objects and the ad panel; without, ads stay
    // off and events are dropped.
    // `prepare` adds steps before the scene's own (the window's loading waits
    // there for work it started on worker threads).
    static void Register(engine::World& world, const GameAssets& assets, ServiceClients* clients = nullptr,
                         std::function<void(engine::SceneSteps&)> prepare = {}, GameSceneOptions options = {});

    // The scene's own steps, as Register adds them: tests build the scene
    // through this with fixture data and recording partners. `assets` and
    // the partners' clients must outlive the World's use of the scene; the
    // treasure layers' names are Register's to set.
    static void AddSteps(engine::SceneSteps& steps, const GameAssets& assets, Partners partners);
};

}  // namespace stratum
