// The game's own scene for the screens' tests, built by the game's wiring
// (GameScene::AddSteps) from the shipped designer data with fixture levels:
// two small story levels and an endless one on 3 x 3 cells. Sounds and
// vibrations are recorded instead of played. The store survives Restart(),
// as a player's file does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "diggers/CharacterManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/TapInput.h"
#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "screens/CompleteLevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/SettingsWindow.h"
#include "screens/UpBar.h"
#include "screens/UpgradeWindow.h"
#include "shell/GameAssets.h"
#include "shell/GameScene.h"
#include "support/Journal.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"
#include "support/RecordingVibrator.h"
#include "support/TestAssets.h"
#include "ui/Notification.h"
#include "ui/UIManager.h"

namespace stratum::test {

using Korvel::UI::UIManager;
using testing::Journal;

// A story level of one layer two rows high, paying 10 a block, with every
// upgrade and the workers capped at `caps`.
inline LevelData SmallLevel(std::string name, int caps) {
    return testing::LevelBuilder(std::move(name))
        .Pays(10)
        .Layer(2)
        .ExpirienceCoefficient(20)
        .Caps(caps, caps);
}

class ScreenScene : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    void SetUp() override {
        engine::Log::SetConsole(false);
        auto loaded = GameAssets::Load(testing::ShippedAssetsDir());
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        shipped = loaded.Value();
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetConsole(true);
    }

    // `saved` holds what an earlier session left in the store: integer keys
    // without the project prefix.
    void Boot(std::vector<std::pair<std::string, int>> saved = {}) {
        world.reset();
        assets = shipped;
        assets.levels.generator.size = {3, 3};
        assets.levels.levels = {SmallLevel("First", 10), SmallLevel("Second", 10)};
        assets.levels.endlessLevel = SmallLevel("Endless", 10);
        if (levels) levels(assets.levels);
        if (screenData) screenData(assets.screens);
        world.emplace();
        if (store) store(*world);
        for (const auto& [key, value] : saved) world->store().SetInt(assets.save.nameProject + key, value);
        world->RegisterScene(GameScene::Name, [this](engine::SceneSteps& steps) {
            GameScene::Partners partners;
            partners.audio = [this] {
                engine::GameObject::Create("Audio").AddComponent<testing::RecordingAudio>().journal =
                    &journal;
                // Made inactive, so the switch is read from the store on activation.
                engine::GameObject& vibrate = engine::GameObject::Create("Vibrate");
                vibrate.SetActive(false);
                auto& vibrator = vibrate.AddComponent<testing::RecordingVibrator>();
                vibrator.journal = &journal;
                vibrator.stored = true;
                vibrate.SetActive(true);
            };
            GameScene::AddSteps(steps, assets, std::move(partners));
        });
        Restart();
    }
    // The scene again over the same store, as after quitting the game.
    void Restart() {
        world->LoadScene(GameScene::Name);
        Found();
        if (built) built();
        Frames(30);  // the first frames, and the main screen's fade
        journal.clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(Frame);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / Frame + 0.5)); }
    // A player's press on `button`, then the frames of any fade it starts.
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        Frames(20);
    }
    // Every block of the level destroyed, as the diggers would: the level
    // completes itself.
    void DigOut() {
        for (int y = 0; y < generator->TotalHeight(); ++y)
            for (int x = 0; x < generator->size.x; ++x)
                for (int z = 0; z < generator->size.y; ++z) generator->DeleteBlock({x, y, z});
        Frames(20);
        journal.clear();
    }
    void Give(int amount) { money->AddWithoutAnimation(amount); }

    static bool Active(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    template <class T>
    static bool Active(const engine::Ref<T>& ref) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return Active(ref.Get());
        } else {
            return ref && Active(&ref->gameObject());
        }
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text.Get() : "(none)"; }
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) { return image ? image->sprite.Get() : "(none)"; }
    bool Stored(std::string_view key) const {
        return world->store().HasKey(assets.save.nameProject + std::string(key));
    }
    // The stored integer under `key` (before the prefix); -1 when absent.
    int StoredInt(std::string_view key) const {
        return world->store().GetInt(assets.save.nameProject + std::string(key)).value_or(-1);
    }

    std::optional<engine::World> world;
    // Runs on each new World before the saved keys go in: a store of the test's own.
    std::function<void(engine::World&)> store;
    // Changes the fixture's levels before the scene reads them.
    std::function<void(LevelSet&)> levels;
    // Changes the fixture's screen timings and offers before the scene reads them.
    std::function<void(ScreenData&)> screenData;
    // Runs once the scene is built and awake, before its first frame.
    std::function<void()> built;
    Journal journal;
    // The parts of the scene the tests reach, found once it is built (the
    // objects of a scene being built cannot be found).
    Korvel::Currency::Currency* money = nullptr;
    Korvel::Currency::Currency* crystal = nullptr;
    BonusesManager* bonuses = nullptr;
    TapInput* tapInput = nullptr;
    CharacterManager* characters = nullptr;
    engine::Light* light = nullptr;
    UIManager* manager = nullptr;
    LevelGenerator* generator = nullptr;
    MainScreen* main = nullptr;
    UpgradeWindow* upgradeScreen = nullptr;
    CompleteLevelScreen* complete = nullptr;
    UpBar* upBar = nullptr;
    SettingsWindow* settings = nullptr;

private:
    template <class T>
    static T* On(engine::GameObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
    void Found() {
        auto* currencies = engine::FindObjectOfType<Korvel::Currency::CurrencyManager>();
        money = currencies ? currencies->money.Get() : nullptr;
        crystal = currencies ? currencies->crystal.Get() : nullptr;
        bonuses = engine::FindObjectOfType<BonusesManager>();
        tapInput = engine::FindObjectOfType<TapInput>();
        characters = engine::FindObjectOfType<CharacterManager>();
        light = engine::FindObjectOfType<engine::Light>();
        manager = engine::FindObjectOfType<UIManager>();
        generator = engine::FindObjectOfType<LevelGenerator>();
        upBar = engine::FindObjectOfType<UpBar>();
        main = manager ? On<MainScreen>(manager->mainScreen.Get()) : nullptr;
        upgradeScreen = main ? On<UpgradeWindow>(main->upgradeScreen.Get()) : nullptr;
        settings = main ? On<SettingsWindow>(main->settingsWindow.Get()) : nullptr;
        complete = generator ? On<CompleteLevelScreen>(generator->completeScreen.Get()) : nullptr;
    }

    GameAssets shipped;
    GameAssets assets;  // what the scene is built from; outlives the World
};

}  // namespace stratum::test
