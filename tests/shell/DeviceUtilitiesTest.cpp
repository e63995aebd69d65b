// The small device components: the safe-area fitting and its Android rule,
// the frame-time label, the screen kept awake, screenshots and their names,
// and the sprite swap.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/DontSleepMode.h"
#include "shell/FPSDisplay.h"
#include "shell/NotchClient.h"
#include "shell/NotchManager.h"
#include "shell/ScreenShot.h"
#include "shell/SwapSprite.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

// Tests the small device components by putting each on a GameObject, stepping a World by hand and
// reading back what it set or asked for. The device's system name, safe area and handlers are
// shared static state, so the fixture resets engine::Device before and after each test. Handlers
// set by a test record requests in a vector in place of a real device. Input and the time scale
// are not reset by the fixture, so the tests that change them restore them.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Device::Reset(); }
    void TearDown() override { engine::Device::Reset(); }
    engine::World world;
};

TEST_F(DeviceTest, TheSafeAreaAndTheAndroidRuleSetThePanelsAnchors) {
    struct Case {
        const char* system;
        engine::PixelRect area;
        float minY, maxY, minX, maxX;
    };
    // Anchors are fractions of the 1080 x 1920 screen, with y counted from the bottom. The area
    // {0, 48, 1080, 1776} starts at 48 / 1920 = 0.025 and ends at (48 + 1776) / 1920 = 0.95. The
    // rows with API 26 and 27 take a further 0.95 off the top, 0.95 * 0.95 with the notch, while
    // those with 28, 29 and 31 do not. The side cut-outs give 54 / 1080 = 0.05 and (54 + 972) /
    // 1080 = 0.95.
    const Case cases[] = {
        // The safe area's top at the screen's top.
        {"Android OS 8.1.0 / API-27 (OPM1.171019.026)", {0, 0, 1080, 1920}, 0.0f, 0.95f, 0.0f, 1.0f},
        {"Android OS 8.0.0 / API-26 (OPR6)", {0, 0, 1080, 1920}, 0.0f, 0.95f, 0.0f, 1.0f},
        {"Android OS 9 / API-28 (PPR1.180610.011)", {0, 0, 1080, 1920}, 0.0f, 1.0f, 0.0f, 1.0f},
        // A notch of 96 pixels at the top, a home bar of 48 at the bottom.
        {"Android OS 10 / API-29 (QKQ1)", {0, 48, 1080, 1776}, 0.025f, 0.95f, 0.0f, 1.0f},
        {"Android OS 8.1.0 / API-27 (X)", {0, 48, 1080, 1776}, 0.025f, 0.95f * 0.95f, 0.0f, 1.0f},
        // Landscape cut-outs at the sides.
        {"Android OS 12 / API-31 (S)", {54, 0, 972, 1920}, 0.0f, 1.0f, 0.05f, 0.95f},
        // Desktop: no API level, the safe area as it is.
        {"Linux 6.1.0-13-amd64 x86_64", {0, 0, 1080, 1920}, 0.0f, 1.0f, 0.0f, 1.0f},
        {"Windows 10  (10.0.19045) 64bit", {0, 0, 1080, 1920}, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    engine::Canvas::SetScreenSize({1080, 1920});
    engine::GameObject::Create("Notch").AddComponent<Korvel::Notch::NotchManager>();
    for (const Case& c : cases) {
        // The system and area are set before the panel exists, so the client finds this row's
        // values however early it reads them.
        engine::Device::SetOperatingSystem(c.system);
        engine::Device::SetSafeArea(c.area);
        engine::GameObject& panel = engine::GameObject::Create("Panel");
        auto& rect = panel.AddComponent<engine::RectTransform>();
        rect.Stretch();
        panel.AddComponent<Korvel::Notch::NotchClient>();
        world.Step(1.0 / 60.0);
        EXPECT_FLOAT_EQ(rect.AnchorMin().x, c.minX) << c.system;
        EXPECT_FLOAT_EQ(rect.AnchorMin().y, c.minY) << c.system;
        EXPECT_FLOAT_EQ(rect.AnchorMax().x, c.maxX) << c.system;
        EXPECT_FLOAT_EQ(rect.AnchorMax().y, c.maxY) << c.system;
        // Removes the panel at once, so the next row steps a world with only its own panel in it.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(DeviceTest, TheApiLevelIsTheNumberInTheThreeCharactersAfterTheFirstDash) {
    struct Case {
        const char* system;
        std::optional<int> level;
    };
    // The three characters taken are "29 " in the first row, " 7 " in the third and "100" in the
    // fourth. "13-" and "2x9" are not numbers as a whole, so they give no level rather than 13 or
    // 2.
    const Case cases[] = {
        {"Android OS 10 / API-29 (QKQ1.190910.002)", 29},
        {"Android OS 4.4 / API-19 (KOT49H)", 19},
        {"API- 7 x", 7},  // spaces around the number are allowed
        {"API-100", 100},
        {"Linux 6.1.0-13-amd64", std::nullopt},  // "13-" is no number
        {"no dash at all", std::nullopt},
        {"ends with a dash-", std::nullopt},
        {"API-2x9", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvel::Notch::NotchClient::ApiLevel(c.system), c.level) << c.system;
}

TEST_F(DeviceTest, TheFrameTimeLabelOnAFullHdScreenIs38PixelsHigh) {
    engine::Canvas::SetScreenSize({1080, 1920});
    auto& fps = engine::GameObject::Create("FPS").AddComponent<FPSDisplay>();
    world.Step(1.0 / 60.0);
    // The expected 38 is 1920 / 50 = 38.4 without its fraction.
    EXPECT_EQ(fps.style.fontSize, 38);
    EXPECT_EQ(fps.rect.height, 38);
    EXPECT_EQ(fps.rect.width, 1080);
    EXPECT_EQ(fps.rect.x, 0);
    EXPECT_EQ(fps.rect.y, 0);
    EXPECT_TRUE(fps.style.upperLeft);
    EXPECT_EQ(fps.style.textColor.b, 0.5f);

    // The smoothing takes a tenth of the difference each frame.
    fps.deltaTime = 0.0f;
    world.Step(0.02);
    // From 0, a frame of 0.02 s adds (0.02 - 0) * 0.1 = 0.002.
    EXPECT_FLOAT_EQ(fps.deltaTime, 0.002f);
    fps.deltaTime = 1.0f / 60.0f;
    // The label derives both numbers from deltaTime: 1/60 s is 16.67 ms, shown as 16.7, and its
    // inverse is 60 frames a second.
    EXPECT_EQ(fps.Label(), "16.7 ms (60 fps)");
    fps.deltaTime = 0.025f;
    EXPECT_EQ(fps.Label(), "25.0 ms (40 fps)");
    fps.deltaTime = 0.0004f;
    EXPECT_EQ(fps.Label(), "0.4 ms (2500 fps)");
}

TEST_F(DeviceTest, TheScreenStaysAwake) {
    std::vector<int> asked;
    engine::Device::SetSleepHandler([&](int timeout) { asked.push_back(timeout); });
    engine::GameObject::Create("Awake").AddComponent<DontSleepMode>();
    EXPECT_TRUE(asked.empty()) << "only on its first frame";
    world.Step(1.0 / 60.0);
    // Comparing the whole vector also proves that the request was made just once in that frame.
    EXPECT_EQ(asked, std::vector<int>{engine::Device::NeverSleep});
    EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::NeverSleep);
}

TEST_F(DeviceTest, TheScreenshotNameIsTheHashOfTheDateAndTime) {
    struct Case {
        // The last field counts 100 ns ticks within the second, so 9999999 is the last tick before
        // the next one.
        ScreenShot::DateTime at;
        const char* name;
    };
    // The hash of a date-time is its 100 ns ticks since 0001-01-01, the low
    // and high 32 bits exclusive-or'ed.
    const Case cases[] = {
        {{2000, 1, 1, 0, 0, 0, 0}, "screenshot1327849986.png"},
        {{1, 1, 1, 0, 0, 0, 0}, "screenshot0.png"},
        {{2026, 12, 23, 18, 45, 39, 1234567}, "screenshot-123469021.png"},
        {{2024, 2, 29, 23, 59, 59, 9999999}, "screenshot-2129295747.png"},
    };
    // The hash is a signed 32-bit number, so a name may hold a minus sign, as two of the rows do.
    // The first moment of year 1 has 0 ticks and so hashes to 0.
    for (const Case& c : cases) EXPECT_EQ(ScreenShot::FileName(c.at), c.name) << c.at.year;
}

TEST_F(DeviceTest, TheSpaceKeySavesAScreenshotIntoTheFolderAtItsSize) {
    std::vector<std::pair<std::string, int>> shots;
    // Stands in for the device's capture: it notes the path and factor and reports success without
    // writing an image.
    engine::Device::SetScreenshotHandler([&](const std::string& path, int factor) {
        shots.emplace_back(path, factor);
        return true;
    });
    const testing::ScratchDir scratch("shots");
    const auto folder = scratch.Path() / "shots";  // made by the first shot
    auto& camera = engine::GameObject::Create("Shots").AddComponent<ScreenShot>();
    camera.folder = folder;
    camera.multiply = 2;
    world.Step(1.0 / 60.0);
    // A step without the key takes no shot, so the one counted later comes from the key press.
    EXPECT_TRUE(shots.empty());
    engine::Input::BeginFrame();
    engine::Input::PushKey("Space");
    world.Step(1.0 / 60.0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shots[0].first).parent_path(), folder);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(std::filesystem::path(shots[0].first).filename().string().rfind("screenshot", 0), 0u);
    EXPECT_EQ(std::filesystem::path(shots[0].first).extension(), ".png");
    EXPECT_EQ(shots[0].second, 2);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A run that keeps no files takes none.
    camera.folder.clear();
    world.Step(1.0 / 60.0);
    EXPECT_EQ(shots.size(), 1u) << "the key went down once";
    // A fresh press is needed here: without one, the missing shot would prove nothing about the
    // empty folder.
    engine::Input::BeginFrame();
    engine::Input::PushKey("Space");
    world.Step(1.0 / 60.0);
    EXPECT_EQ(shots.size(), 1u);
    // The pressed key is static state that the fixture's TearDown leaves alone, so it would
    // otherwise still be there for a later test.
    engine::Input::Reset();
}

TEST_F(DeviceTest, TheSpriteSwapsInRealTimeForever) {
    engine::GameObject& o = engine::GameObject::Create("Swap");
    auto& image = o.AddComponent<engine::Image>();
    auto& swap = o.AddComponent<SwapSprite>();
    swap.frame0 = "pickaxe";
    swap.frame1 = "worker";
    swap.repeatTime = 0.5f;
    engine::Time::SetTimeScale(0.0f);  // game time stopped: the swap goes on
    std::vector<std::string> seen;
    // 40 steps of 0.1 s make 4 s of real time, and 4 / 0.5 gives the eight spells expected below,
    // starting with frame0.
    for (int i = 0; i < 40; ++i) {
        world.Step(0.1);
        // Notes a sprite only when it differs from the last one, so the list holds the swaps and
        // not the 40 frames.
        if (seen.empty() || seen.back() != image.sprite) seen.push_back(image.sprite);
    }
    // The scale is shared by later tests and is not restored by the fixture.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"pickaxe", "worker", "pickaxe", "worker", "pickaxe", "worker",
                                              "pickaxe", "worker"}));
}

}  // namespace
}  // namespace stratum
