// The flight of a found part to the crushing camera and what it leaves: the
// saved flag at the start, the part, the mark and the hand at the end.
#include "treasures/TreasureScene.h"

#include <map>
#include <memory>

#include <glm/geometric.hpp>

#include <filesystem>

#include <unistd.h>

#include "engine/store/SqliteBackend.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

// Adds nothing to TreasureScene but a suite name. The tests start a flight with
// crushing->SetObject, then step the scene with Frames or Seconds and check what the flight has
// left so far.
class CrushingFlight : public TreasureScene {};

TEST_F(CrushingFlight, ThePartIsSavedAsTheFlightStartsAndARestartMidFlightKeepsIt) {
    Frames(1);
    engine::GameObject& part = Buried(1, 3);
    crushing->SetObject(part);
    // Checked before a frame has run, so the flag has to be written inside SetObject, not at the
    // landing.
    EXPECT_TRUE(Saved("Treasure_1_3"));
    Frames(5);  // still in the air
    Restart();
    Frames(1);
    EXPECT_EQ(manager->Category(1)->OpenedParts(), std::vector<int>{3});
}

// A disk that keeps what the store hands it.
class DiskBackend final : public engine::SettingsBackend {
public:
    explicit DiskBackend(std::map<std::string, engine::SettingsValue>& disk) : disk_(disk) {}
    // Nothing is ever loaded, so a store on this backend starts without saved keys, whatever the
    // map holds.
    std::vector<std::pair<std::string, engine::SettingsValue>> Load() override { return {}; }
    bool Write(const engine::SettingsBatch& batch, bool) override {
        for (const auto& [key, value] : batch.writes) disk_[std::string(key)] = *value;
        return true;
    }

private:
    // A reference to the test's own map: the store owns the backend, yet the test can still see
    // what was written.
    std::map<std::string, engine::SettingsValue>& disk_;
};

TEST_F(CrushingFlight, ThePartReachesTheDiskInTheFrameItsFlightStarts) {
    std::map<std::string, engine::SettingsValue> disk;
    world->SetStore(std::make_unique<engine::SettingsStore>(std::make_unique<DiskBackend>(disk)));
    Frames(1);
    // Money was just written, so the write-behind would hold the next change for a second.
    SaveManager::SetKey("Money", 5);
    // Waits for the money to reach the disk, 120 frames at most, so that the part's flag is the
    // next change after a fresh write. Keys arrive with the project prefix, here "Test", so
    // "Money" is found as "TestMoney".
    for (int frame = 0; frame < 120 && !disk.contains("TestMoney"); ++frame) Frames(1);
    ASSERT_TRUE(disk.contains("TestMoney"));
    crushing->SetObject(Buried(1, 3));
    // One frame is far less than the second a held change would wait, so the flag gets here in
    // time only if it is pushed out at once.
    Frames(1);
    EXPECT_TRUE(disk.contains("TestTreasure_1_3"));
}

// The game's own file store, whose writer thread would otherwise take the
// flag to the file some milliseconds after the frame: the flag is in the
// file before SetObject returns, with no frame run.
TEST_F(CrushingFlight, ThePartIsInTheSettingsFileBeforeItsFrameEnds) {
    // The process id keeps test programs running at once apart; the removal below clears what an
    // earlier run with the same id may have left.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stratum-crushing-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string file = (folder / "settings.db").string();
    world->SetStore(engine::SettingsStore::OpenFile(file));
    Frames(1);
    crushing->SetObject(Buried(1, 3));
    // Reads the file itself rather than asking the store, so a flag still waiting in memory would
    // not count.
    const auto entries = engine::SqliteBackend::ReadFile(file);
    ASSERT_TRUE(entries);
    bool found = false;
    for (const auto& [key, value] : *entries) found = found || key == "TestTreasure_1_3";
    EXPECT_TRUE(found);
    // Puts a store without a backend in place before the folder holding settings.db is deleted.
    world->SetStore(std::make_unique<engine::SettingsStore>());
    std::filesystem::remove_all(folder);
}

TEST_F(CrushingFlight, StepsRunInOrderWithWindowsClosedBeforeThePartMoves) {
    Frames(1);
    engine::GameObject& part = Buried(2, 1);
    const glm::vec3 start = part.transform().Position();
    std::vector<glm::vec3> seenAt;
    partners->spy = [&](const std::string&) { seenAt.push_back(part.transform().Position()); };
    crushing->SetObject(part);
    EXPECT_EQ(journal, (std::vector<std::string>{"SetAsideWindows", "BackToMainScreen", "play rockDig"}));
    // Two positions against three journal lines: the spy hears the two window calls, while the
    // sound is written by the recording audio.
    ASSERT_EQ(seenAt.size(), 2u);
    EXPECT_EQ(seenAt[0], start);
    EXPECT_TRUE(crushCam->Enabled());
    EXPECT_EQ(part.Layer(), TreasurePrefabs::CrushLayer);
    for (engine::Transform* child : part.transform().Children()) EXPECT_EQ(child->gameObject().Layer(), TreasurePrefabs::CrushLayer);
}

TEST_F(CrushingFlight, TheFlightTakesFlyTimeInRealSecondsWhateverTheTimeScale) {
    for (float scale : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        // A new scene for each scale, so the part delivered in one round is not already open in
        // the next.
        Boot();
        Frames(1);
        engine::Time::SetTimeScale(scale);
        engine::GameObject& part = Buried(0, 2);
        crushing->SetObject(part);
        // If the flight ran on game time, scale 4 would make these 0.4 s count as 1.6 and the part
        // would have landed, while at scale 0 it never would. The checks here and at 0.55 s put
        // the landing between the two.
        Seconds(0.4);
        EXPECT_TRUE(manager->Category(0)->OpenedParts().empty());
        EXPECT_TRUE(crushCam->Enabled());
        Seconds(0.15);
        EXPECT_EQ(manager->Category(0)->OpenedParts(), std::vector<int>{2});
        EXPECT_FALSE(crushCam->Enabled());
        // The flight ends 2.5 units straight ahead of the crushing camera.
        const glm::vec3 rest = crushCam->transform().Position() + crushCam->transform().Forward() * 2.5f;
        EXPECT_LT(glm::length(part.transform().Position() - rest), 1e-3f);
        EXPECT_TRUE(mark->ActiveSelf());
        EXPECT_TRUE(SaveManager::GetKey(CrushingManager::KeyGalleryNewObject, false));
    }
}

TEST_F(CrushingFlight, AKnownPartStillFliesAndMarksTheGallery) {
    SaveManager::SetKey(Treasure::PartKey(3, 0), true);
    Restart();
    Frames(1);
    // Knowing the part does not show the mark by itself, so the mark seen at the end comes from
    // this flight.
    ASSERT_FALSE(mark->ActiveSelf());
    int newParts = 0;
    manager->Category(3)->OnNewPart.Subscribe([&](int) { ++newParts; });
    crushing->SetObject(Buried(3, 0));
    Seconds(0.6);
    EXPECT_EQ(newParts, 0);
    // The part is listed once, not added again.
    EXPECT_EQ(manager->Category(3)->OpenedParts(), std::vector<int>{0});
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
}

TEST_F(CrushingFlight, TheHandShowsUntilTheGalleryWasOpenedOnce) {
    SaveManager::SetKey(CrushingManager::KeyGalleryNewObject, true);
    Restart();
    Frames(1);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
    SaveManager::SetKey(CrushingManager::KeyGalleryHand, true);
    Restart();
    Frames(1);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    // A landing shows the mark, but must respect the saved hand key just as the start of the scene
    // does.
    crushing->SetObject(Buried(0, 0));
    Seconds(0.6);
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(CrushingFlight, ThePartLeavesTwoGameSecondsAfterLanding) {
    Frames(1);
    // The Ref tests false once its object is destroyed, which lets the checks below ask whether
    // the part still exists.
    const engine::Ref<engine::GameObject> part = &Buried(1, 1);
    crushing->SetObject(*part);
    Seconds(0.6);
    ASSERT_TRUE(part);
    // The landing came 0.4 to 0.55 s after the start, so at 2.1 s the part has lain for less than
    // 1.7 s and must remain; at 2.7 s it has lain for over 2.1 s and must be gone.
    Seconds(1.5);
    EXPECT_TRUE(part);
    Seconds(0.6);
    EXPECT_FALSE(part);
}

TEST_F(CrushingFlight, ALevelChangeInFlightStillDeliversThePart) {
    Frames(1);
    engine::GameObject& levelTreasures = engine::GameObject::Create("Treasures");
    engine::GameObject& part = Buried(2, 4);
    // The part starts out as a child of the object destroyed below, as a found part belongs to its
    // level.
    part.transform().SetParent(&levelTreasures.transform());
    crushing->SetObject(part);
    Frames(3);
    // What a level change does: every tween killed, the old level destroyed.
    engine::Tweens::KillAll();
    engine::Destroy(levelTreasures);
    Frames(2);
    // With the tweens killed, delivery cannot depend on a flight tween finishing; the part must
    // still be opened, the camera released and the mark shown.
    EXPECT_EQ(manager->Category(2)->OpenedParts(), std::vector<int>{4});
    EXPECT_FALSE(crushCam->Enabled());
    EXPECT_TRUE(mark->ActiveSelf());
}

TEST_F(CrushingFlight, TheCameraStaysOnUntilTheLastOfTwoPartsLands) {
    Frames(1);
    crushing->SetObject(Buried(0, 0));
    Seconds(0.25);
    crushing->SetObject(Buried(0, 1));
    // At 0.55 s the first part is down and the second has flown for only 0.3 s, so the first
    // landing must not switch off the camera the second still needs.
    Seconds(0.3);
    EXPECT_EQ(manager->Category(0)->OpenedParts(), std::vector<int>{0});
    EXPECT_TRUE(crushCam->Enabled());
    Seconds(0.3);
    EXPECT_EQ(manager->Category(0)->OpenedParts(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(crushCam->Enabled());
}

}  // namespace
}  // namespace stratum::testing
