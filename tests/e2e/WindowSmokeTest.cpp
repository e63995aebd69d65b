// The real window under a virtual display: the game renders, and the picture
// shows the level, its scenery and the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "E2eSupport.h"
#include "engine/render/ImageWriter.h"

namespace stratum::e2e {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Pixels whose colour lies within `tolerance` (0..255 per channel) of `rgb`.
    int Count(uint32_t rgb, int tolerance) const {
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (std::abs(rgba[i] - r) <= tolerance && std::abs(rgba[i + 1] - g) <= tolerance &&
                std::abs(rgba[i + 2] - b) <= tolerance)
                ++n;
        return n;
    }
    // Pixels of the same hue as `rgb` at any brightness from dark to bright:
    // lit faces change brightness, never the hue.
    int CountHue(uint32_t rgb, float minCosine) const {
        const float r = static_cast<float>((rgb >> 16) & 0xFF), g = static_cast<float>((rgb >> 8) & 0xFF),
                    b = static_cast<float>(rgb & 0xFF);
        const float len = std::sqrt(r * r + g * g + b * b);
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const float pr = rgba[i], pg = rgba[i + 1], pb = rgba[i + 2];
            const float pl = std::sqrt(pr * pr + pg * pg + pb * pb);
            if (pl < 30.0f) continue;
            if ((pr * r + pg * g + pb * b) / (pl * len) >= minCosine) ++n;
        }
        return n;
    }
    size_t DistinctColours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            colours.insert((uint32_t(rgba[i]) << 16) | (uint32_t(rgba[i + 1]) << 8) | rgba[i + 2]);
        return colours.size();
    }
};

// The window's picture after `clicks` (driver paths, pressed in order once
// the main screen is up), with `options` added to the command line; empty
// when the window could not render. `log` receives what the game printed.
Picture Shoot(const ScratchDir& dir, const std::string& name, const std::vector<std::string>& clicks = {},
              const std::string& options = "", std::string* log = nullptr) {
    const std::string png = (dir.Path() / (name + ".png")).string();
    std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' " + Executable() +
                          " --assets " + Assets() + " --data-dir " + (dir.Path() / name).string() +
                          " --screenshot " + png + " --frames 90 " + options;
    for (const std::string& click : clicks) command += " --click " + click;
    // The window pulls in the system's GL and D-Bus libraries, whose own
    // start-up allocations the leak checker of a sanitizer build would report;
    // leaks of ours are checked by every other test.
    const RunResult run = RunCommand(command);
    Picture picture;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(engine::ImageWriter::ReadPng(png, picture.width, picture.height, picture.rgba)) << run.output;
    if (log) *log = run.output;
    return picture;
}

bool HaveDisplay() {
    if (OnPath("xvfb-run")) return true;
    if (std::getenv("STRATUM_REQUIRE_DISPLAY")) ADD_FAILURE() << "xvfb-run is missing; scripts/setup installs it";
    return false;
}

TEST(WindowSmokeTest, RendersTheLevelSceneryAndHud) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("smoke");
    const Picture picture = Shoot(dir, "main");
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    const int pixels = picture.width * picture.height;

    EXPECT_GT(picture.DistinctColours(), 200u) << "the picture is blank or flat";
    // The first level's top colour (#7DC24B) covers the pit and the grass ring.
    EXPECT_GT(picture.CountHue(0x7DC24B, 0.995f), pixels / 5);
    // The HUD: the coin's gold (drawn unlit) and the buy buttons' green.
    EXPECT_GT(picture.Count(0xF7C331, 6), 300);
    EXPECT_GT(picture.CountHue(0x297F40, 0.998f), 2000);
    // The sky behind the scenery (the level's background colour, #BFE6F7).
    EXPECT_GT(picture.Count(0xBFE6F7, 4), pixels / 50);
}

// An OpenGL ES 3.0 context (what phones and WebGL 2 give) draws the picture
// desktop OpenGL 3.3 draws, the same shaders under the other header: only
// rounding differs, and the hand hint, which moves with the wall clock.
TEST(WindowSmokeTest, AnEsContextDrawsWhatDesktopGlDraws) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("gles");
    std::string desktopLog, esLog;
    const Picture desktop = Shoot(dir, "desktop", {}, "--gl desktop", &desktopLog);
    const Picture es = Shoot(dir, "es", {}, "--gl es", &esLog);
    ASSERT_FALSE(desktop.rgba.empty());
    ASSERT_FALSE(es.rgba.empty());
    EXPECT_NE(esLog.find("OpenGL OpenGL ES 3"), std::string::npos) << esLog;
    EXPECT_EQ(desktopLog.find("OpenGL OpenGL ES"), std::string::npos) << desktopLog;
    ASSERT_EQ(es.width, desktop.width);
    ASSERT_EQ(es.height, desktop.height);
    int differing = 0, largest = 0;
    for (size_t i = 0; i + 3 < es.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(es.rgba[i + k] - desktop.rgba[i + k]));
        largest = std::max(largest, worst);
        if (worst > 8) ++differing;
    }
    const int pixels = es.width * es.height;
    EXPECT_LT(differing, pixels / 50) << differing << " of " << pixels << " pixels differ by more than 8 (largest "
                                      << largest << ")";
}

// The upgrade screen replaces the main screen: its paper card and rows fill
// the middle, the top bar's coin stays, the main screen's green worker key
// and the bright grass are gone (the backdrop dims the scene).
TEST(WindowSmokeTest, TheUpgradeButtonShowsTheUpgradeScreen) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("smoke-upgrades");
    const Picture picture = Shoot(dir, "upgrades", {"MainScreen/buttonUpgradeWindow"});
    ASSERT_FALSE(picture.rgba.empty());
    const int pixels = picture.width * picture.height;
    EXPECT_GT(picture.Count(0xFFFAF0, 3) + picture.Count(0xF0E8D9, 3), pixels / 4) << "the card is not up";
    EXPECT_GT(picture.Count(0xF7C331, 6), 300) << "the top bar stays";
    EXPECT_LT(picture.CountHue(0x297F40, 0.998f), 500) << "the main screen still shows";
    EXPECT_LT(picture.CountHue(0x7DC24B, 0.995f), pixels / 20) << "the scene is not dimmed";
}

// The app starts in the loading scene: its sky, its bar (at least half full
// when the picture is taken) and its label; then the game scene, here in a
// window of the reference size.
TEST(WindowSmokeTest, TheLoadingBarThenTheMainScreenAtTheReferenceSize) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("loading");
    const std::string loading = (dir.Path() / "loading.png").string(), game = (dir.Path() / "game.png").string();
    const RunResult run = RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x2000x24 -noreset' " +
                                     Executable() + " --assets " + Assets() + " --data-dir " + dir.Path().string() +
                                     " --size 1080x1920 --loading-screenshot " + loading + " --screenshot " + game +
                                     " --frames 20");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    Picture bar;
    ASSERT_TRUE(engine::ImageWriter::ReadPng(loading, bar.width, bar.height, bar.rgba)) << run.output;
    EXPECT_EQ(bar.width, 1080);
    EXPECT_EQ(bar.height, 1920);
    const int pixels = bar.width * bar.height;
    EXPECT_GT(bar.Count(0xBFE6F7, 3), pixels / 3) << "the loading scene's sky";
    // The bar's fill spans 776 x 44 pixels when full.
    EXPECT_GT(bar.Count(0xFCC433, 3), 776 * 44 / 2 - 2000) << "the bar is not half full";
    EXPECT_GT(bar.Count(0xFFFFFF, 0), 2000) << "the label";
    EXPECT_LT(bar.CountHue(0x297F40, 0.998f), 200) << "the game's buttons already show";

    Picture main;
    ASSERT_TRUE(engine::ImageWriter::ReadPng(game, main.width, main.height, main.rgba)) << run.output;
    EXPECT_EQ(main.width, 1080);
    EXPECT_EQ(main.height, 1920);
    EXPECT_GT(main.CountHue(0x7DC24B, 0.995f), pixels / 5) << "the level";
    EXPECT_GT(main.CountHue(0x297F40, 0.998f), 8000) << "the buy buttons";
    EXPECT_LT(main.Count(0xFCC433, 3), 2000) << "the loading bar still shows";
    // The atlas was cached for the next start.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "cache" / "ui-atlas.bin"));
    EXPECT_NE(run.output.find("first frame of the loading scene"), std::string::npos) << run.output;
}

// Played (not stepped) for a few frames of the game scene, then quit: the
// first start builds the UI atlas and caches it, the second reads it back;
// both log their start-up figures, the loading scene's first frame before
// the main screen, and save on the way out.
TEST(WindowSmokeTest, PlayQuitsAfterTheGivenFramesAndTheSecondStartReadsTheAtlasCache) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("play");
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' " +
                                Executable() + " --assets " + Assets() + " --data-dir " + dir.Path().string() +
                                " --size 540x960 --frames 3";
    for (const char* atlas : {"UI atlas built", "UI atlas read from its cache"}) {
        SCOPED_TRACE(atlas);
        const RunResult run = RunCommand(command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(atlas), std::string::npos) << run.output;
        const size_t first = run.output.find("first frame of the loading scene at ");
        const size_t main = run.output.find("the main screen drawn at ");
        ASSERT_NE(first, std::string::npos) << run.output;
        ASSERT_NE(main, std::string::npos) << run.output;
        const int firstMs = std::stoi(run.output.substr(first + 36)), mainMs = std::stoi(run.output.substr(main + 25));
        EXPECT_GT(firstMs, 0);
        EXPECT_GT(mainMs, firstMs);
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "cache" / "ui-atlas.bin"));
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "settings.db"));
    }
}

// A window whose last save cannot reach the disk (a folder stands where the
// settings file belongs) says so and does not exit as if it had saved.
TEST(WindowSmokeTest, AQuitWhoseSaveFailedIsNoCleanExit) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("unsaved");
    std::filesystem::create_directories(dir.Path() / "settings.db");
    const RunResult run = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "
                                     "'-screen 0 1280x1024x24 -noreset' " + Executable() + " --assets " + Assets() +
                                     " --data-dir " + dir.Path().string() + " --size 540x960 --frames 3");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("progress could not be saved"), std::string::npos) << run.output;
}

// The space key in the real window saves the screen into the data folder's
// screenshots/, named after the date and time, at the window's size.
TEST(WindowSmokeTest, TheSpaceKeySavesAScreenshotIntoTheDataFolder) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is needed to press a key in the window";
    ScratchDir dir("space");
    // The key once the window exists, then wait for the file and quit.
    const std::string game = Executable() + " --assets " + Assets() + " --data-dir " + dir.Path().string() +
                             " --size 540x960";
    const std::string script = game + " & pid=$!; xdotool search --sync --name Stratum >/dev/null; sleep 1; "
                                      "xdotool search --name Stratum key --window %1 space; "
                                      "for i in $(seq 100); do ls " + (dir.Path() / "screenshots").string() +
                               "/*.png >/dev/null 2>&1 && break; sleep 0.1; done; kill -INT $pid; wait $pid";
    const RunResult run = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "
                                     "'-screen 0 1280x1024x24 -noreset' sh -c '" + script + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::is_directory(dir.Path() / "screenshots")) << run.output;
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "screenshots")) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u) << run.output;
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.rfind("screenshot", 0), 0u) << name;
    EXPECT_EQ(shots[0].extension(), ".png");
    EXPECT_NO_THROW((void)std::stol(name.substr(10))) << name;
    Picture picture;
    ASSERT_TRUE(engine::ImageWriter::ReadPng(shots[0].string(), picture.width, picture.height, picture.rgba));
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    EXPECT_GT(picture.DistinctColours(), 50u) << "a blank picture";
}

// Without a display the window cannot be seen: the game says so and fails
// instead of running invisibly, and with --ephemeral it leaves no file.
TEST(WindowSmokeTest, WithoutADisplayTheWindowFailsAndEphemeralWritesNothing) {
    ScratchDir dir("nodisplay");
    const std::filesystem::path data = dir.Path() / "data";
    const RunResult run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                                     Executable() + " --ephemeral --assets " + Assets() + " --data-dir " +
                                     data.string());
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.exitCode, 124) << "it ran until the time-out";
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(data)) << "an ephemeral run wrote into the data directory";
}

}  // namespace
}  // namespace stratum::e2e

namespace stratum::e2e {
namespace {

// The window opens as it was left: its size is kept in the settings and
// used when no --size is given.
TEST(WindowSmokeTest, TheWindowReopensAtTheSizeItWasLeftAt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("placement");
    const std::string game = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "
                             "'-screen 0 1280x1024x24 -noreset' " + Executable() + " --assets " + Assets() +
                             " --data-dir " + dir.Path().string() + " --frames 2";
    const RunResult first = RunCommand(game + " --size 560x1000");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("window 560x1000"), std::string::npos) << first.output;
    const RunResult prefs = RunCommand("echo '{\"op\":\"prefs\"}' | " + Executable() + " drive --assets " + Assets() +
                                       " --data-dir " + dir.Path().string());
    EXPECT_NE(prefs.output.find(R"("windowWidth":{"type":"int","value":560})"), std::string::npos) << prefs.output;
    EXPECT_NE(prefs.output.find(R"("windowFullscreen":{"type":"int","value":0})"), std::string::npos);
    const RunResult second = RunCommand(game);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("window 560x1000"), std::string::npos) << second.output;

    // F11 goes fullscreen, and the next start opens fullscreen too.
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is needed to press a key in the window";
    const std::string play = Executable() + " --assets " + Assets() + " --data-dir " + dir.Path().string();
    const std::string script = play + " & pid=$!; xdotool search --sync --name Stratum >/dev/null; sleep 1; "
                                      "xdotool search --name Stratum key --window %1 F11; sleep 1; kill -INT $pid; "
                                      "wait $pid";
    const RunResult toggled = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "
                                         "'-screen 0 1280x1024x24 -noreset' sh -c '" + script + "'");
    ASSERT_EQ(toggled.exitCode, 0) << toggled.output;
    EXPECT_NE(toggled.output.find("fullscreen on"), std::string::npos) << toggled.output;
    const RunResult third = RunCommand(game);
    EXPECT_NE(third.output.find("window 560x1000 at"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find(", fullscreen"), std::string::npos) << third.output;
}

}  // namespace
}  // namespace stratum::e2e
