// The default view, drawn for real: each shipped level dug headless to a
// depth, the diggers brought in, one frame rendered in a window. Each digger's
// body is projected and compared with the depth buffer, and its spot with the
// HUD: a digger counts as seen when nothing of the scene is in front of it and
// no widget covers it.
//
// With STRATUM_PICTURES=DIR the same scenes are written there as PNGs (the
// pictures in docs/) and the frame time with twenty diggers is logged.
// STRATUM_FRAME_TIME=1 logs the frame time alone.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "GameWindow.h"
#include "diggers/CharacterManager.h"
#include "diggers/Digger.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "abilities/LightningManager.h"
#include "economy/BonusesManager.h"
#include "economy/GameTimeManager.h"
#include "economy/TapInput.h"
#include "engine/input/Input.h"
#include "level/LevelGenerator.h"
#include "screens/MainScreen.h"
#include "treasures/CrushingManager.h"
#include "treasures/GalleryScreen.h"
#include "treasures/TreasureData.h"
#include "treasures/TreasureManager.h"
#include "ui/GameSprites.h"
#include "ui/UIManager.h"
#include "shell/GameAssets.h"
#include "shell/GameScene.h"
#include "play/PlayArea.h"
#include "support/TestAssets.h"

namespace stratum::test {
namespace {

std::filesystem::path AssetsFolder() { return stratum::testing::ShippedAssetsDir(); }

double CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Seen {
    int inPit = 0;     // diggers at work on the working row
    int visible = 0;   // of those, seen
    double frameMs = 0.0;
    double cpuMs = 0.0;  // of every thread (llvmpipe shades on all cores)
    std::string hidden;  // where the unseen ones stand
};

// One window, one World, the real scene.
class Stage : public GameWindow {
public:
    using GameWindow::GameWindow;

    // Builds story level `index` (-1: the endless level), digs every row
    // above `row` and half of `row`, brings `diggers` diggers in and lets them
    // work for `seconds` of game time.
    void Dig(int index, int row, int diggers, double seconds) {
        LevelGenerator* generator = world_.FindObjectOfType<LevelGenerator>();
        ASSERT_NE(generator, nullptr);
        const LevelData& level = index < 0 ? generator->endlessLevel : generator->levels[static_cast<size_t>(index)];
        generator->CreateLevel(level);
        Grid3<int>& cells = generator->Cells();
        const int sizeX = cells.GetLength(0), sizeZ = cells.GetLength(2);
        for (int y = generator->TotalHeight() - 1; y >= row && y >= 0; --y)
            for (int x = 0; x < sizeX; ++x)
                for (int z = 0; z < sizeZ; ++z)
                    if (y > row || (x + z) % 2 == 0) cells.Set(x, y, z, 0);
        for (const LayerData& layer : generator->Dates()) generator->UpdateMesh(layer);
        CharacterManager* characters = world_.FindObjectOfType<CharacterManager>();
        ASSERT_NE(characters, nullptr);
        for (int i = static_cast<int>(characters->spawnedDiggers.size()) + characters->currentQueue; i < diggers; ++i)
            characters->NewDigger();
        Step(seconds);
    }

    // A finger down and up at a window pixel, queued in the platform's input
    // as a real touch comes: the next frame routes it.
    void Tap(glm::vec2 pixel) {
        engine::Input::BeginFrame();
        engine::Input::PushPointer({0, engine::PointerPhase::Down, pixel});
        engine::Input::PushPointer({0, engine::PointerPhase::Up, pixel});
    }

    // Draws `frames` frames and keeps the last picture (RGBA, top row first).
    void Picture(int frames, std::vector<uint8_t>& rgba, int& w, int& h) {
        for (int i = 0; i < frames; ++i) {
            app_->RunFrame(1.0 / 60.0);
            sdl_->PollEvents(world_);
            sdl_->Render(world_);
        }
        std::vector<float> depth;
        sdl_->Capture(world_, rgba, depth);
        sdl_->DrawableSize(w, h);
    }

    // Draws `frames` frames (the last one is looked at), and counts the
    // diggers seen in it.
    Seen Look(int frames, const std::string& png) {
        Seen seen;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMilliseconds();
        for (int i = 1; i < frames; ++i) {
            app_->RunFrame(1.0 / 60.0);
            sdl_->PollEvents(world_);
            sdl_->Render(world_);
        }
        if (frames > 1)
            seen.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           (frames - 1);
        if (frames > 1) seen.cpuMs = (CpuMilliseconds() - cpuStart) / (frames - 1);
        app_->RunFrame(1.0 / 60.0);
        sdl_->PollEvents(world_);
        std::vector<uint8_t> rgba;
        std::vector<float> depth;
        sdl_->Capture(world_, rgba, depth);
        int w = 0, h = 0;
        sdl_->DrawableSize(w, h);
        if (!png.empty()) engine::ImageWriter::WritePng(png, w, h, rgba);

        engine::Camera* camera = nullptr;
        for (engine::Camera* c : world_.FindObjectsOfType<engine::Camera>())
            if (c->Enabled() && !camera) camera = c;
        if (!camera || depth.empty()) return seen;
        const glm::mat4 viewProj = engine::GlRenderer::ViewProjection(*camera, w, h);
        const float n = camera->nearClipPlane, f = camera->farClipPlane;
        // Distance from the camera of a depth-buffer value (perspective, -1..1 clip depth).
        const auto linear = [n, f](float d) {
            const float z = d * 2.0f - 1.0f;
            return 2.0f * n * f / (f + n - z * (f - n));
        };
        // The top of the working row: a digger at work stands on it, or in a
        // cell of it already dug.
        LevelGenerator& generator = Generator();
        const float workTop = static_cast<float>(generator.GetLastLevel() + 1 - generator.TotalHeight());
        for (Digger* digger : world_.FindObjectsOfType<Digger>()) {
            const glm::vec3 feet = digger->transform().Position();
            if (feet.y > workTop + 0.1f || feet.y < workTop - 1.1f) continue;
            ++seen.inPit;
            // Nine points of the body, across it as the camera sees it and up
            // from belly to hat: a post, a rung or a block may hide some, so
            // two in plain sight are enough.
            const glm::vec3 across = glm::normalize(glm::cross(camera->transform().Forward(), glm::vec3(0, 1, 0)));
            int points = 0;
            for (int k = 0; k < 9; ++k) {
                const float up = 0.3f + 0.16f * static_cast<float>(k / 3);
                const glm::vec3 point = feet + glm::vec3(0, up, 0) + across * (0.13f * static_cast<float>(k % 3 - 1));
                const glm::vec4 clip = viewProj * glm::vec4(point, 1.0f);
                if (clip.w <= 0.0f) continue;
                const glm::vec3 ndc = glm::vec3(clip) / clip.w;
                const int px = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(w));
                const int py = static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(h));
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                const float drawn = linear(depth[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)]);
                const float body = linear(ndc.z * 0.5f + 0.5f);
                // The body's own near side is up to its half width in front.
                if (drawn < body - 0.3f) continue;
                if (engine::EventSystem::Raycast(world_, {static_cast<float>(px), static_cast<float>(py)})) continue;
                ++points;
            }
            if (points >= 2) {
                ++seen.visible;
            } else {
                seen.hidden += fmt::format(" ({:.2f}, {:.2f}, {:.2f})", feet.x, feet.y, feet.z);
            }
        }
        return seen;
    }

    LevelGenerator& Generator() { return *world_.FindObjectOfType<LevelGenerator>(); }
};

struct Size {
    int width, height;
    const char* name;
};
constexpr Size kSizes[] = {{540, 960, "portrait"}, {1280, 720, "landscape"}};

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = GameAssets::Load(AssetsFolder());
        ASSERT_TRUE(loaded) << loaded.Error().Message();
        assets_ = loaded.Value();
        if (const char* dir = std::getenv("STRATUM_PICTURES")) pictures_ = dir;
    }
    int LevelCount() const { return static_cast<int>(assets_.levels.levels.size()) + 1; }
    // -1 is the endless level, after the story levels.
    int IndexOf(int i) const { return i < LevelCount() - 1 ? i : -1; }
    std::string NameOf(int i) const {
        return i < LevelCount() - 1 ? assets_.levels.levels[static_cast<size_t>(i)].name
                                    : assets_.levels.endlessLevel.name;
    }
    int HeightOf(int i) const {
        return i < LevelCount() - 1 ? assets_.levels.levels[static_cast<size_t>(i)].TotalHeight()
                                    : assets_.levels.endlessLevel.TotalHeight();
    }

    GameAssets assets_;
    std::filesystem::path pictures_;
};

bool NoDisplay(Stage& stage) {
    if (stage.Ready()) return false;
    if (std::getenv("STRATUM_REQUIRE_DISPLAY")) ADD_FAILURE() << "no window could be opened";
    return true;
}

// At the deepest working row of every shipped level, in portrait and in
// landscape, the diggers at work are in plain sight.
TEST_F(PictureTest, DiggersAreSeenAtTheDeepestRowOfEveryLevel) {
    for (const Size& size : kSizes) {
        for (int i = 0; i < LevelCount(); ++i) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", NameOf(i), size.width, size.height));
            Stage stage(assets_, size.width, size.height);
            if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here (install xvfb)";
            stage.Dig(IndexOf(i), 0, 6, 45.0);
            const std::string file =
                pictures_.empty() ? ""
                                  : (pictures_ / fmt::format("{}-deepest-{}.png", NameOf(i), size.name)).string();
            const Seen seen = stage.Look(1, file);
            EXPECT_GE(seen.inPit, 3) << "the diggers did not reach the working row";
            EXPECT_GE(seen.visible * 4, seen.inPit * 3) << seen.visible << " of " << seen.inPit << " seen; unseen at" << seen.hidden;
        }
    }
}

// The pictures for docs/: every level at its start, half-way and at its last
// rows, in portrait and landscape.
TEST_F(PictureTest, WritesThePicturesWhenAsked) {
    if (pictures_.empty()) GTEST_SKIP() << "set STRATUM_PICTURES=DIR to write them";
    std::filesystem::create_directories(pictures_);
    for (const Size& size : kSizes) {
        for (int i = 0; i < LevelCount(); ++i) {
            const int height = HeightOf(i);
            const struct {
                const char* name;
                int row;
            } depths[] = {{"start", height - 1}, {"half", height / 2}, {"last", 1}};
            for (const auto& d : depths) {
                Stage stage(assets_, size.width, size.height);
                if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here";
                stage.Dig(IndexOf(i), d.row, 8, 45.0);
                const std::string file =
                    (pictures_ / fmt::format("{}-{}-{}.png", NameOf(i), d.name, size.name)).string();
                const Seen seen = stage.Look(1, file);
                std::printf("%s: %d of %d diggers in the pit seen\n", file.c_str(), seen.visible, seen.inPit);
            }
        }
    }
    // A tap's ring and speed mark, and coins on their way to the counter.
    for (const Size& size : kSizes) {
        Stage stage(assets_, size.width, size.height);
        if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here";
        stage.Dig(0, HeightOf(0) / 2, 12, 20.0);
        stage.Tap({size.width * 0.62f, size.height * 0.55f});
        stage.Look(8, (pictures_ / fmt::format("feedback-{}.png", size.name)).string());
    }
}

// Known points tapped through the window's input, in portrait, landscape
// and a small phone: with the game paused (only real-time UI moves), the
// pixels the tap changed lie around the finger, in the ring's disc, and
// their middle is the finger.
TEST_F(PictureTest, TheTapRingIsDrawnUnderTheFinger) {
    const struct {
        int width, height;
        glm::vec2 finger;  // fraction of the window
    } cases[] = {{540, 960, {0.28f, 0.64f}}, {1280, 720, {0.45f, 0.6f}}, {360, 640, {0.7f, 0.45f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}x{}", c.width, c.height));
        Stage stage(assets_, c.width, c.height);
        if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here (install xvfb)";
        int w = 0, h = 0;
        stage.DrawableSize(w, h);
        if (w != c.width || h != c.height) continue;
        stage.Dig(0, HeightOf(0) - 2, 3, 10.0);
        GameTimeManager* time = stage.Find<GameTimeManager>();
        ASSERT_NE(time, nullptr);
        time->PauseGame();
        std::vector<uint8_t> before, after;
        stage.Picture(3, before, w, h);
        const glm::vec2 finger{std::round(c.finger.x * static_cast<float>(w)),
                               std::round(c.finger.y * static_cast<float>(h))};
        stage.Tap(finger);
        stage.Picture(4, after, w, h);
        if (!pictures_.empty())
            engine::ImageWriter::WritePng((pictures_ / fmt::format("tap-{}x{}.png", w, h)).string(), w, h, after);
        // The ring's largest reach, in pixels: its canvas size times the scale.
        engine::Canvas* canvas = stage.Find<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const float reach = 0.5f * 240.0f * canvas->ScaleFactor() + 4.0f;
        double sumX = 0, sumY = 0;
        int near = 0, far = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                int diff = 0;
                for (int k = 0; k < 3; ++k) diff += std::abs(int(after[i + k]) - int(before[i + k]));
                if (diff < 60) continue;
                if (glm::distance(glm::vec2(x, y), finger) <= reach) {
                    ++near;
                    sumX += x;
                    sumY += y;
                } else if (glm::distance(glm::vec2(x, y), finger) > 3.0f * reach) {
                    ++far;
                }
            }
        ASSERT_GT(near, 200) << "nothing drawn at the finger";
        const glm::vec2 middle{static_cast<float>(sumX / near), static_cast<float>(sumY / near)};
        EXPECT_LT(glm::distance(middle, finger), 0.15f * reach)
            << "changes centred on (" << middle.x << ", " << middle.y << ")";
        EXPECT_LT(far, near) << "most of what the tap drew is at the finger";
    }
}

// The frame time with twenty diggers, the endless level half-way down, at
// the phone's size and at twice it: logged, never checked (the figure
// follows the machine's load). With STRATUM_PICTURES=DIR, or alone with
// STRATUM_FRAME_TIME=1 (STRATUM_FRAME_TIME=540x960: that size only, so a
// process's peak memory is the one size's); the last frame of each is
// written with the pictures.
TEST_F(PictureTest, LogsTheFrameTimeWithTwentyDiggers) {
    const char* only = std::getenv("STRATUM_FRAME_TIME");
    if (pictures_.empty() && !only) GTEST_SKIP() << "set STRATUM_FRAME_TIME=1 or STRATUM_PICTURES=DIR to measure it";
    for (const Size& size : {Size{540, 960, "540x960"}, Size{1080, 1920, "1080x1920"}}) {
        if (only && std::string_view(only).find('x') != std::string_view::npos && only != std::string_view(size.name))
            continue;
        Stage stage(assets_, size.width, size.height);
        if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here";
        int w = 0, h = 0;
        stage.DrawableSize(w, h);
        if (w != size.width || h != size.height) {
            std::printf("%s: the display gave %dx%d, not measured\n", size.name, w, h);
            continue;
        }
        stage.Dig(-1, assets_.levels.endlessLevel.TotalHeight() / 2, 20, 30.0);
        const std::string png =
            pictures_.empty() ? std::string() : (pictures_ / (size.width == 540 ? std::string("frame-time-20-diggers.png")
                                             : fmt::format("frame-time-20-diggers-{}.png", size.name)))
                                   .string();
        const Seen seen = stage.Look(240, png);
        std::printf("%s, 20 diggers: %.2f ms a frame (%.0f fps), %.1f ms of CPU a frame\n", size.name, seen.frameMs,
                    1000.0 / seen.frameMs, seen.cpuMs);
    }
}

// The treasure moments drawn for real, in portrait: a found part on its way
// to the camera over the dig, a lightning strike, and the gallery on each
// exhibit partly and wholly found, reached by the main screen's button. With
// STRATUM_PICTURES=DIR they are written there (the pictures in docs/).
TEST_F(PictureTest, TreasureFlightLightningAndTheGallery) {
    Stage stage(assets_, 540, 960);
    if (NoDisplay(stage)) GTEST_SKIP() << "no virtual display here (install xvfb)";
    const auto file = [this](const std::string& name) {
        return pictures_.empty() ? std::string() : (pictures_ / (name + ".png")).string();
    };
    stage.Dig(0, HeightOf(0) - 3, 4, 20.0);

    CrushingManager* crushing = stage.Find<CrushingManager>();
    TreasureData* buried = stage.Find<TreasureData>();
    ASSERT_NE(crushing, nullptr);
    ASSERT_NE(buried, nullptr);
    crushing->SetObject(buried->gameObject());
    stage.Look(22, file("treasure-flight"));
    EXPECT_EQ(crushing->Flying(), 1);
    ASSERT_TRUE(crushing->crushingCam);
    EXPECT_TRUE(crushing->crushingCam->Enabled());
    stage.Step(1.0);
    EXPECT_EQ(crushing->Flying(), 0);

    BonusesManager* bonuses = stage.Find<BonusesManager>();
    LightningManager* lightning = stage.Find<LightningManager>();
    ASSERT_NE(bonuses, nullptr);
    ASSERT_NE(lightning, nullptr);
    bonuses->ButtonAddTimeBonusLightning(30);
    stage.Step(0.1);
    // A tap on the play area, as the player's finger gives it (the tap's
    // ring and speed mark show where it landed).
    stage.Tap({270, 600});
    stage.Look(5, file("lightning-strike"));
    EXPECT_NE(lightning->TargetCell(), LightningManager::NoTarget);

    TreasureManager* treasures = stage.Find<TreasureManager>();
    MainScreen* main = stage.Find<MainScreen>();
    ASSERT_NE(treasures, nullptr);
    ASSERT_NE(main, nullptr);
    // Hidden until opened, so not found among the active objects.
    GalleryScreen* gallery = main->galleryScreen ? main->galleryScreen->GetComponent<GalleryScreen>() : nullptr;
    ASSERT_NE(gallery, nullptr);
    const char* names[] = {"amphora", "fossil", "idol", "regalia"};
    // Parts found in a scattered order, so a partly found exhibit has gaps.
    const int order[] = {0, 3, 5, 1, 4, 2};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(names[c]);
        Treasure* category = treasures->Category(c);
        ASSERT_NE(category, nullptr);
        for (int half : {3, 6}) {
            for (int k = 0; k < half; ++k) category->AddPart(order[k]);
            main->ButtonGallery();
            // Real frames: the game is paused while the gallery is open.
            stage.Frames(30);
            // The categories before this one, by their buttons, as a player would.
            for (int k = 1; k <= c; ++k) gallery->buttonsCategories[static_cast<size_t>(k)].button->Click();
            // Past the new parts' blink.
            stage.Frames(180);
            stage.Look(2, file(fmt::format("gallery-{}-{}", names[c], half == 6 ? "whole" : "partly")));
            EXPECT_EQ(gallery->ShownCategory(), c);
            EXPECT_EQ(gallery->viewCountParts->text, fmt::format("{}/6", half));
            Korvel::UI::UIManager::BackToMainScreen();
            stage.Frames(30);
            EXPECT_FALSE(gallery->IsShowing());
        }
    }
}

}  // namespace
}  // namespace stratum::test
