// A small scene for the screens' tests: the real currencies, upgrades,
// bonuses, tap panel, character manager and level generator (two small story
// levels and an endless one, 3 x 3 cells), the screen and window manager,
// and the real main screen, upgrade screen, top bar, settings window and
// level-complete screen built by their prefabs. Sounds and vibrations are
// recorded. The store survives Restart(), as a player's file does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/IScreenManager.h"
#include "level/LevelGenerator.h"
#include "level/LevelSaver.h"
#include "screens/CompleteLevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/ScreenPrefabs.h"
#include "screens/SettingsWindow.h"
#include "screens/StoredShadows.h"
#include "screens/UpBar.h"
#include "screens/UpgradeWindow.h"
#include "ui/UIDefaultAnimation.h"
#include "ui/Notification.h"
#include "ui/UIManager.h"

namespace stratum::test {

using Korvel::UI::UIManager;
using Journal = std::vector<std::string>;

class RecordingAudio : public Korvel::Audio::AudioManager {
public:
    void PlayDefaultLocal(std::string_view key) override { journal->push_back("sound " + std::string(key)); }
    Korvel::Audio::AudioSource PlayLocal(std::string_view key, Korvel::Audio::EnAudioType, bool loop,
                                         std::function<void()>) override {
        journal->push_back("play " + std::string(key) + (loop ? " loop" : ""));
        return {};
    }
    Journal* journal = nullptr;
};

// The vibration switch kept in the store, and every pop that gets through.
class RecordingVibrate : public Korvel::Vibrate::VibrateManager {
public:
    void Awake() override { isVibrate = Korvel::Save::SaveManager::GetKey("Vibrate", 1) == 1; }
    void VibratePopLocal() override { journal->push_back("vibrate pop"); }
    void ChangeVibrateLocal() override {
        isVibrate = !isVibrate;
        Korvel::Save::SaveManager::SetKey("Vibrate", isVibrate ? 1 : 0);
    }
    Journal* journal = nullptr;
};

// The level generator's screen calls, as the shell's partner makes them.
class ScreenPartner : public engine::Component, public IScreenManager {
public:
    void BackToMainScreen() override { UIManager::BackToMainScreen(); }
    void ShowLevelCompleteScreen(engine::GameObject& screen) override {
        UIManager::ShowScreen(screen, std::nullopt,
                              UIManager::ElementState().SetShow(UIManager::ElementState::EnTypeShow::HIDE), std::nullopt);
    }
    void HideAllWindows() override { UIManager::HideAllWindows(); }
};

inline LevelData SmallLevel(std::string name, int caps) {
    LevelData level;
    level.name = std::move(name);
    LayerView layer;
    layer.height = 2;
    layer.profit = Number::Raw(10.0f, 0);
    level.layers.push_back(layer);
    level.coefficientExpirienceMoney = 20;
    level.maxProfitLevel = level.maxSpeedLevel = level.maxDamageLevel = level.maxStaminaLevel =
        level.maxCriticalChanceLevel = caps;
    level.maxCountWorkers = caps;
    return level;
}

class ScreenScene : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override {
        world.reset();
        engine::Log::SetConsole(true);
    }

    // `saved` holds what an earlier session left in the store: integer keys
    // without the project prefix.
    void Boot(std::vector<std::pair<std::string, int>> saved = {}) {
        world.emplace();
        for (const auto& [key, value] : saved) world->store().SetInt("Stratum" + key, value);
        world->RegisterScene("Main", [this](engine::SceneSteps& steps) { steps.Add([this] { Build(); }); });
        Restart();
    }
    // The scene again over the same store, as after quitting the game.
    void Restart() {
        world->LoadScene("Main");
        Frames(30);  // the first frames, and the main screen's fade
        journal.clear();
    }

    void Build() {
        engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>().nameProject = "Stratum";
        engine::GameObject::Create("Audio").AddComponent<RecordingAudio>().journal = &journal;
        engine::GameObject::Create("Vibrate").AddComponent<RecordingVibrate>().journal = &journal;
        money = &engine::GameObject::Create("Money").AddComponent<Korvel::Currency::Currency>();
        crystal = &engine::GameObject::Create("Crystal").AddComponent<Korvel::Currency::Currency>();
        auto& currencies = engine::GameObject::Create("Currencies").AddComponent<Korvel::Currency::CurrencyManager>();
        currencies.money = money;
        currencies.crystal = crystal;
        auto& upgrades = engine::GameObject::Create("UpgradeManager").AddComponent<UpgradeManager>();
        // The shipped starting prices, ten levels a group.
        upgrades.coefficients = {CoefficientGroup{10, 20, 100, 30, 15, 50}, CoefficientGroup{60, 120, 600, 180, 90, 300}};
        bonuses = &engine::GameObject::Create("BonusesManager").AddComponent<BonusesManager>();
        tapInput = &engine::GameObject::Create("TapInput").AddComponent<TapInput>();
        characters = &engine::GameObject::Create("CharacterManager").AddComponent<CharacterManager>();

        engine::GameObject& sun = engine::GameObject::Create("Sun");
        light = &sun.AddComponent<engine::Light>();
        sun.AddComponent<StoredShadows>().mainLight = light;

        engine::GameObject& ui = engine::GameObject::Create("UI");
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::RectTransform>();
        ui.AddComponent<engine::CanvasGroup>();
        ui.AddComponent<Korvel::UI::UIDefaultAnimation>();
        manager = &ui.AddComponent<UIManager>();
        manager->showMainScreenOnStart = false;
        auto& partner = ui.AddComponent<ScreenPartner>();
        auto layer = [&ui](const char* name) -> engine::GameObject& {
            engine::GameObject& o = engine::GameObject::Create(name, &ui.transform());
            o.AddComponent<engine::RectTransform>().Stretch();
            return o;
        };
        engine::GameObject& screens = layer("Screens");
        engine::GameObject& windows = layer("Windows");
        engine::GameObject& note = layer("Notification");
        note.SetActive(false);
        auto& notification = note.AddComponent<Korvel::UI::Notification>();
        notification.textView = &engine::GameObject::Create("text", &note.transform()).AddComponent<engine::Text>();
        manager->notification = &notification;

        engine::GameObject& level = engine::GameObject::Create("LevelGenerator");
        auto& saver = level.AddComponent<LevelSaver>();
        generator = &level.AddComponent<LevelGenerator>();
        generator->levelSaver = &saver;
        generator->size = {3, 3};
        generator->levels = {SmallLevel("First", 10), SmallLevel("Second", 10)};
        generator->endlessLevel = SmallLevel("Endless", 10);
        generator->bonusesManager = bonuses;
        generator->characterManager = characters;
        generator->screenManager = &partner;
        upgrades.currentLevel = [ref = engine::Ref<LevelGenerator>(generator)]() -> const LevelData* {
            return ref ? ref->CurrentLevel() : nullptr;
        };
        if (levels) levels(*generator);

        main = &ScreenPrefabs::BuildMainScreen(screens, bonuses);
        main->characterManager = characters;
        main->tapInput = tapInput;
        main->levelGenerator = generator;
        manager->mainScreen = &main->gameObject();
        generator->mainScreen = main;
        upgradeScreen = &ScreenPrefabs::BuildUpgradeWindow(screens);
        upgradeScreen->levelGenerator = generator;
        main->upgradeScreen = &upgradeScreen->gameObject();
        complete = &ScreenPrefabs::BuildCompleteLevelScreen(screens);
        complete->levelGenerator = generator;
        generator->completeScreen = &complete->gameObject();
        upBar = &ScreenPrefabs::BuildUpBar(screens, nullptr);
        shop = &layer("ShopScreen");
        shop->SetActive(false);
        upBar->shopScreen = shop;
        settings = &ScreenPrefabs::BuildSettingsWindow(windows);
        settings->mainLight = light;
        main->settingsWindow = &settings->gameObject();
        if (built) built();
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
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : "(none)"; }
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) { return image ? image->sprite : "(none)"; }
    bool Stored(std::string_view key) const { return world->store().HasKey("Stratum" + std::string(key)); }

    std::optional<engine::World> world;
    // Changes the generator's levels before anything reads them.
    std::function<void(LevelGenerator&)> levels;
    // Runs at the end of every build, before any frame.
    std::function<void()> built;
    Journal journal;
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
    engine::GameObject* shop = nullptr;
    SettingsWindow* settings = nullptr;
};

}  // namespace stratum::test
