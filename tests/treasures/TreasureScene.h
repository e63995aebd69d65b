// A small headless scene around the treasure collection: the saved-keys
// object, a recording sound manager, recording partners (money, windows), a
// TreasureManager whose categories each have an exhibit of six drawn parts,
// a CrushingManager with its overlay camera, the new-object mark and the
// gallery hand. A test may restart it on the saved entries of the last run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/Number.h"
#include "core/SaveManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "level/IMoneyAccount.h"
#include "support/Journal.h"
#include "support/RecordingAudio.h"
#include "treasures/CrushingManager.h"
#include "level/IScreenManager.h"
#include "treasures/TreasureData.h"
#include "treasures/TreasureManager.h"
#include "treasures/TreasurePrefabs.h"
#include "treasures/TreasureView.h"

namespace stratum::testing {

// Sets up a headless world around the treasure collection and crushing managers and sends what
// their partners are told to do into one journal, so a test can check the order of calls across
// objects. Boot builds the world, from empty storage or from given entries; Restart carries the
// old world's stored entries and clock into a new Boot. Frames and Seconds then step it. The raw
// pointers in the fixture belong to the current world: Boot replaces them, so a pointer a test
// took earlier must not be used after Restart.
class JournalPartners : public engine::Component, public IMoneyAccount, public IScreenManager {
public:
    // Writes to the journal directly instead of through Note, so the spy does not hear of
    // payments.
    void AddWithoutAnimation(const Number& value) override { journal->push_back("money " + value.ToString()); }
    void SetAsideWindows() override { Note("SetAsideWindows"); }
    void RestoreWindows() override { Note("RestoreWindows"); }
    void BackToMainScreen() override { Note("BackToMainScreen"); }
    void ShowLevelCompleteScreen(engine::GameObject& screen) override { Note("ShowScreen " + screen.Name()); }
    // The line is in the journal before the spy runs, so a spy that looks at the journal finds
    // this call as its last entry.
    void Note(const std::string& what) {
        journal->push_back(what);
        if (spy) spy(what);
    }
    // Must be set before the first call, as nothing here checks for null; Boot sets it right after
    // creating the component.
    Journal* journal = nullptr;
    // Optional: an empty function is skipped. It lets a test look at the scene's state at the
    // moment of a call.
    std::function<void(const std::string&)> spy;
};

class TreasureScene : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;
    static constexpr int Categories = 4;

    TreasureScene() { Boot(); }
    ~TreasureScene() override { world.reset(); }

    void Boot(const std::vector<std::pair<std::string, engine::SettingsValue>>& entries = {}) {
        // The old world is destroyed before the new one is made. GameObject::Create takes no world
        // argument, so two must not be alive at once here.
        world.reset();
        world = std::make_unique<engine::World>();
        world->SetLayerName(TreasurePrefabs::CrushLayer, "Crush");
        // The entries go into the store before the SaveManager object exists, so they are there to
        // be read when it starts.
        for (const auto& [key, value] : entries) world->store().Set(key, value);
        engine::GameObject& saves = engine::GameObject::Create("SaveManager");
        // Kept inactive until nameProject is set, so that activation finds the component
        // configured. The two managers below are handled the same way.
        saves.SetActive(false);
        saves.AddComponent<Korvel::Save::SaveManager>().nameProject = "Test";
        saves.SetActive(true);
        audio = &engine::GameObject::Create("Audio").AddComponent<RecordingAudio>();
        audio->journal = &journal;
        partners = &engine::GameObject::Create("Partners").AddComponent<JournalPartners>();
        partners->journal = &journal;

        engine::GameObject& managerObject = engine::GameObject::Create("TreasureManager");
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<TreasureManager>();
        manager->money = partners;
        // The wall clock runs on with the frames' real time.
        manager->wallClock = [this] { return wallClock + engine::Time::unscaledTime(); };
        mainCam = &engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        galleryCam = &engine::GameObject::Create("Gallery Camera").AddComponent<engine::Camera>();
        galleryCam->SetEnabled(false);
        manager->mainCam = mainCam;
        manager->galleryCam = galleryCam;
        // The old pointers led into the destroyed world. Refilled in order, so that views[c] is
        // the exhibit of category c.
        views.clear();
        for (int c = 0; c < Categories; ++c) {
            engine::GameObject& exhibit = engine::GameObject::Create(fmt::format("Exhibit {}", c));
            auto& view = exhibit.AddComponent<TreasureView>();
            for (int p = 0; p < 6; ++p) {
                engine::GameObject& part = TreasurePrefabs::Part(c, p, &exhibit.transform());
                part.SetActive(false);
                view.parts.emplace_back(&part);
            }
            Treasure category;
            category.view = &view;
            // Gives 100, 200, 300 and 400, so a payment in the journal tells which category it
            // came from.
            category.income = 100 * (c + 1);
            category.timeAccumulation = 120;
            manager->categories.push_back(std::move(category));
            views.push_back(&view);
        }

        engine::GameObject& crushObject = engine::GameObject::Create("CrushingManager");
        crushObject.SetActive(false);
        crushing = &crushObject.AddComponent<CrushingManager>();
        crushCam = &engine::GameObject::Create("Crushing Camera").AddComponent<engine::Camera>();
        crushCam->SetEnabled(false);
        crushCam->transform().SetPosition({0.0f, 10.0f, -20.0f});
        crushing->crushingCam = crushCam;
        crushing->treasureManager = manager;
        crushing->windowManager = partners;
        mark = &engine::GameObject::Create("NewObjectCheck");
        hand = &engine::GameObject::Create("GalleryHand");
        mark->SetActive(false);
        hand->SetActive(false);
        crushing->newObjectCheck = mark;
        crushing->galleryHand = hand;

        // Activated last, when cameras, money and categories are in place, and ahead of the
        // CrushingManager, which points to this manager.
        managerObject.SetActive(true);
        crushObject.SetActive(true);
    }

    // Restarts on what the last run saved, the wall clock moved on by `seconds`.
    void Restart(double seconds = 0.0) {
        // Taken as a copy, because Boot destroys the store it comes from.
        const auto entries = world->store().Entries();
        // The old world's running time is added to the base before that world goes. After 10
        // seconds of frames, Restart(50) moves the base on by 60.
        wallClock += engine::Time::unscaledTime() + seconds;
        Boot(entries);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(Frame);
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the division
    // lands just under a whole number. 30 seconds gives 1800 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / Frame + 0.5)); }

    // A found treasure lying in the level, as the level's template places it.
    engine::GameObject& Buried(int category, int part, glm::vec3 at = {3.0f, -4.0f, 3.0f}) {
        engine::GameObject& object = engine::GameObject::Create(fmt::format("Treasure {}.{}", category, part));
        object.transform().SetPosition(at);
        auto& data = object.AddComponent<TreasureData>();
        data.indexCategory = category;
        data.indexPart = part;
        data.finalDistance = 2.5f;
        TreasurePrefabs::Part(category, part, &object.transform());
        return object;
    }

    // A key that was never written reads as false, the same as one not saved.
    bool Saved(const std::string& key) const { return Korvel::Save::SaveManager::GetKey(key, false); }
    static bool Active(const engine::Ref<engine::GameObject>& part) { return part && part->ActiveSelf(); }
    float Emission(int category, int part) const {
        engine::GameObject* object = views[static_cast<size_t>(category)]->parts[static_cast<size_t>(part)].Get();
        return object->GetComponent<engine::MeshRenderer>()->material.GetColor("_Emission").r;
    }
    // Returns the first match, so a repeated line reports its earliest place. A missing line gives
    // -1, which compares as earlier than any real index: check for it before comparing the order
    // of two lines.
    long IndexOf(const std::string& line) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == line) return static_cast<long>(i);
        return -1;
    }

    // Boot does not clear it, so lines from before a Restart stay until a test clears them.
    Journal journal;
    double wallClock = 1'800'000'000.0;
    std::unique_ptr<engine::World> world;
    RecordingAudio* audio = nullptr;
    JournalPartners* partners = nullptr;
    TreasureManager* manager = nullptr;
    engine::Camera* mainCam = nullptr;
    engine::Camera* galleryCam = nullptr;
    std::vector<TreasureView*> views;
    CrushingManager* crushing = nullptr;
    engine::Camera* crushCam = nullptr;
    engine::GameObject* mark = nullptr;
    engine::GameObject* hand = nullptr;
};

}  // namespace stratum::testing
