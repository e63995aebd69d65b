// A small headless scene around the level generator: the saved-keys object, a
// recording sound manager and analytics service, one object of recording
// partners (diggers, screens, money, upgrades, bonuses, experience, crushing
// scene), a level saver, a camera and the complete screen. Levels are built
// by the shared LevelBuilder, every block paying 10.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "level/IBonusesManager.h"
#include "level/ICharacterManager.h"
#include "level/ICrushingManager.h"
#include "level/IExpirienceManager.h"
#include "level/IMainScreen.h"
#include "level/IMoneyAccount.h"
#include "level/IProfitMultiplierSource.h"
#include "level/IScreenManager.h"
#include "level/LevelGenerator.h"
#include "level/LevelSaver.h"
#include "support/AnalyticsProbe.h"
#include "support/Journal.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"

namespace stratum::testing {

// One component standing in for every partner the generator calls.
class RecordingPartners : public engine::Component,
                          public ICharacterManager,
                          public ICrushingManager,
                          public IMainScreen,
                          public IScreenManager,
                          public IMoneyAccount,
                          public IProfitMultiplierSource,
                          public IBonusesManager,
                          public IExpirienceManager {
public:
    void Init() override { Note("Init"); }
    void DeleteAllDiggers() override { Note("DeleteAllDiggers"); }
    void SetObject(engine::GameObject& treasure) override {
        found.emplace_back(&treasure);
        Note("SetObject " + treasure.Name());
    }
    void SetShowBomb(bool show) override { Note(fmt::format("SetShowBomb {}", show)); }
    void ShowButtonNewLevel() override { Note("ShowButtonNewLevel"); }
    void BackToMainScreen() override { Note("BackToMainScreen"); }
    void ShowLevelCompleteScreen(engine::GameObject& screen) override { Note("ShowScreen " + screen.Name()); }
    void SetAsideWindows() override { Note("SetAsideWindows"); }
    void RestoreWindows() override { Note("RestoreWindows"); }
    void AddWithoutAnimation(const Number& value) override {
        credited.push_back(value);
        Note("AddMoney " + value.ToString());
    }
    float ProfitMultiplier() const override { return profitMultiplier; }
    float ProfitBonusValue() const override { return profitBonus; }
    int ClockBonusCount() const override { return clockBonuses; }
    void SetLevel(int level) override { Note(fmt::format("SetLevel {}", level)); }
    void SetCurrentExpirience(int points) override { Note(fmt::format("SetCurrentExpirience {}", points)); }

    void Note(std::string line) {
        if (spy) spy(line);
        if (journal) journal->push_back(std::move(line));
    }

    Journal* journal = nullptr;
    // Runs before a call is journalled, to look at the generator mid-step.
    std::function<void(const std::string&)> spy;
    float profitMultiplier = 1.0f;
    float profitBonus = 1.0f;
    int clockBonuses = 0;
    std::vector<Number> credited;
    std::vector<engine::Ref<engine::GameObject>> found;
};

// The fixture's levels: every block pays 10 before multipliers.
inline LevelBuilder Level(std::string name) {
    return LevelBuilder(std::move(name)).Pays(10);
}

class LevelWorld : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    LevelWorld() { Boot(); }
    // The World goes first: its teardown may still reach the journal.
    ~LevelWorld() override { world.reset(); }

    // A fresh World (tearing down the one before), optionally holding the
    // saved entries of an earlier run, with the scene's fixed objects.
    void Boot(const std::vector<std::pair<std::string, engine::SettingsValue>>& entries = {}) {
        world.reset();
        world = std::make_unique<engine::World>();
        for (const auto& [key, value] : entries) world->store().Set(key, value);

        engine::GameObject& saves = engine::GameObject::Create("SaveManager");
        saves.SetActive(false);
        saves.AddComponent<Korvel::Save::SaveManager>().nameProject = "Test";
        saves.SetActive(true);

        audio = &engine::GameObject::Create("Audio").AddComponent<RecordingAudio>();
        audio->journal = &journal;
        analytics = &analyticsProbe.Attach([this](std::string line) { journal.push_back(std::move(line)); }, false);

        partners = &engine::GameObject::Create("Partners").AddComponent<RecordingPartners>();
        partners->journal = &journal;
        saver = &engine::GameObject::Create("LevelSaver").AddComponent<LevelSaver>();
        camera = &engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
        completeScreen = &engine::GameObject::Create("CompleteScreen");
        generator = nullptr;
    }

    // Starts the generator (its start-up builds the level). `configure` runs
    // after the fixture's wiring and before the start-up.
    LevelGenerator& Start(glm::ivec2 size, std::vector<LevelData> story, LevelData endless,
                          const std::function<void(LevelGenerator&)>& configure = {}) {
        engine::GameObject& object = engine::GameObject::Create("LevelGenerator");
        object.SetActive(false);
        LevelGenerator& g = object.AddComponent<LevelGenerator>();
        g.size = size;
        g.levels = std::move(story);
        g.endlessLevel = std::move(endless);
        g.cam = camera;
        g.levelSaver = saver;
        g.completeScreen = completeScreen;
        g.characterManager = partners;
        g.crushingManager = partners;
        g.bonusesManager = partners;
        g.mainScreen = partners;
        g.screenManager = partners;
        g.money = partners;
        g.upgrades = partners;
        g.expirienceManager = partners;
        if (configure) configure(g);
        object.SetActive(true);
        generator = &g;
        return g;
    }

    // One story level and a one-layer endless level.
    LevelGenerator& StartOne(glm::ivec2 size, LevelData level,
                             const std::function<void(LevelGenerator&)>& configure = {}) {
        return Start(size, {std::move(level)}, Level("Endless").Layer(1, 1, 2), configure);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(FrameSeconds);
    }

    // Whether `line` was journalled, and where.
    long IndexOf(const std::string& line) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == line) return static_cast<long>(i);
        return -1;
    }
    long Count(const std::string& line) const {
        long n = 0;
        for (const std::string& l : journal) n += l == line ? 1 : 0;
        return n;
    }

    // Which cells hold a block.
    static Grid3<bool> Picture(const LevelGenerator& g) {
        const Grid3<int>& cells = g.Cells();
        Grid3<bool> picture(cells.GetLength(0), cells.GetLength(1), cells.GetLength(2), false);
        for (int x = 0; x < cells.GetLength(0); ++x)
            for (int y = 0; y < cells.GetLength(1); ++y)
                for (int z = 0; z < cells.GetLength(2); ++z) picture.Set(x, y, z, cells.Get(x, y, z) > 0);
        return picture;
    }

    Journal journal;
    stratum::testing::AnalyticsProbe analyticsProbe;  // outlives the World
    std::unique_ptr<engine::World> world;
    RecordingAudio* audio = nullptr;
    Lumra::Analytics* analytics = nullptr;
    RecordingPartners* partners = nullptr;
    LevelSaver* saver = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* completeScreen = nullptr;
    LevelGenerator* generator = nullptr;
};

}  // namespace stratum::testing
