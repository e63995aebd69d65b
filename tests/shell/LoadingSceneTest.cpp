// The loading scene: the shown progress climbs at most ten points a frame,
// follows the load's own progress, and the game scene may take over before
// the bar is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/LoadingScene.h"
#include "shell/StartLoadingScreen.h"

namespace stratum {
namespace {

// Runs the loading scene frame by frame and checks what the player would see on the way to the
// next scene. Watch registers a target scene with a chosen number of build steps, loads the
// loading scene and returns one Frame per world step, the last being the one in which "Main"
// became active. The tests compare those records with the limits and the text format of
// StartLoadingScreen, whose Climb and ProgressText are also tested directly.
struct Frame {
    std::string scene;
    std::string text;
    float fill = 0.0f;
};

// Steps the loading scene into "Main" (built in `steps` steps) and records
// what each frame showed.
std::vector<Frame> Watch(engine::World& world, int steps) {
    // The count is captured by value because the world keeps this callback and runs it later, and
    // each step likewise holds its own i for the name of its part.
    world.RegisterScene("Main", [steps](engine::SceneSteps& s) {
        for (int i = 0; i < steps; ++i) s.Add([i] { engine::GameObject::Create("part" + std::to_string(i)); });
    });
    LoadingScene::Register(world, "Main");
    world.LoadScene(LoadingScene::Name);
    std::vector<Frame> frames;
    // The cap of 200 frames ends a load that never finishes; the callers then see it because the
    // last frame's scene is not "Main".
    for (int i = 0; i < 200 && world.ActiveScene().Name() != "Main"; ++i) {
        world.Step(1.0 / 60.0);
        Frame f{world.ActiveScene().Name(), "", 0.0f};
        // A frame without a loader keeps its empty text and a fill of 0, so the callers leave the
        // last frame out of their checks on the bar.
        if (auto* loader = world.FindObjectOfType<StartLoadingScreen>()) {
            f.text = loader->progress->text;
            f.fill = loader->bar->fillAmount;
            EXPECT_EQ(f.fill, loader->currentValueProgress);
        }
        frames.push_back(f);
    }
    return frames;
}

TEST(LoadingSceneTest, AFastLoadClimbsTenPointsAFrameAndMaySwitchBeforeTheEnd) {
    engine::World world;
    const std::vector<Frame> frames = Watch(world, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().scene, "Main");
    EXPECT_NE(world.Find("part0"), nullptr);
    float shown = 0.0f;
    // Stops before the last frame, which belongs to "Main" and whose fill of 0 would look like a
    // fall.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        // The small allowance covers float rounding in the difference of two fills.
        EXPECT_LE(frames[i].fill - shown, StartLoadingScreen::MaxStep + 1e-6f) << "frame " << i;
        EXPECT_GE(frames[i].fill, shown) << "frame " << i;
        EXPECT_EQ(frames[i].text, StartLoadingScreen::ProgressText(frames[i].fill));
        shown = frames[i].fill;
    }
    EXPECT_LT(shown, 1.0f) << "a one-step load is done before the bar could fill";
    EXPECT_LE(frames.size(), 6u) << "waits a frame, builds, switches";
}

TEST(LoadingSceneTest, ASlowLoadShowsItsOwnProgress) {
    engine::World world;
    const std::vector<Frame> frames = Watch(world, 40);
    // More than 40 frames shows that the build was spread out, and it also keeps the index size -
    // 3 below from wrapping.
    ASSERT_GT(frames.size(), 40u);
    EXPECT_EQ(frames.back().scene, "Main");
    // Once caught up, the bar is the load's progress: 0.9 of the building
    // share in 40 steps moves about 2 points a frame.
    const Frame& late = frames[frames.size() - 3];
    EXPECT_NEAR(late.fill, 0.9f, 0.05f);
    // The percentage is cut and not rounded, so the expected text is built with the same cast: a
    // fill of 0.879 would read 87%.
    EXPECT_EQ(late.text, "LOADING " + std::to_string(static_cast<int>(late.fill * 100.0f)) + "%");
}

TEST(LoadingSceneTest, ShownValueAndText) {
    struct Case {
        float current, target, next;
    };
    // The limit of 0.1 holds in both directions: 0.5 towards 0.3 gives 0.4. A target nearer than
    // that is reached exactly, as 0.95 to 1.0, and never overshot.
    const Case climbs[] = {{0.0f, 1.0f, 0.1f}, {0.0f, 0.05f, 0.05f}, {0.5f, 0.59f, 0.59f},
                           {0.5f, 0.3f, 0.4f}, {0.95f, 1.0f, 1.0f},  {0.2f, 0.2f, 0.2f}};
    for (const Case& c : climbs)
        EXPECT_FLOAT_EQ(StartLoadingScreen::Climb(c.current, c.target), c.next) << c.current << " to " << c.target;
    EXPECT_EQ(StartLoadingScreen::ProgressText(0.0f), "LOADING 0%");
    EXPECT_EQ(StartLoadingScreen::ProgressText(0.379f), "LOADING 37%");
    // Cutting keeps 100% for a full bar: 0.999 still reads 99%.
    EXPECT_EQ(StartLoadingScreen::ProgressText(0.999f), "LOADING 99%");
    EXPECT_EQ(StartLoadingScreen::ProgressText(1.0f), "LOADING 100%");
}

TEST(LoadingSceneTest, AMissingSceneLeavesTheLoadingSceneUp) {
    engine::World world;
    LoadingScene::Register(world, "Nowhere");
    world.LoadScene(LoadingScene::Name);
    // Ten frames are enough to tell, since the fast load above has to switch within six.
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(world.ActiveScene().Name(), LoadingScene::Name);
    auto* loader = world.FindObjectOfType<StartLoadingScreen>();
    // Must stop the test when no loader is found, because the next line follows the pointer.
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->progress->text, "LOADING 0%");
}

}  // namespace
}  // namespace stratum
