#include "run/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "audio/DesktopVibratorBridge.h"
#include "audio/MixerAudioManager.h"
#include "audio/SoundBank.h"
#include "audio/VibrationAndroid.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SdlRumble.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "run/DeveloperPanels.h"
#include "run/FramePacer.h"
#include "run/Session.h"
#include "run/TouchPoints.h"
#include "run/WindowLimits.h"
#include "shell/GameIcon.h"
#include "shell/GameScene.h"
#include "shell/LoadingScene.h"
#include "shell/ServiceClients.h"
#include "shell/StartLoadingScreen.h"
#include "ui/GameSprites.h"

namespace stratum {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* AtlasCacheFile = "ui-atlas.bin";

// Earlier builds cached the atlas (16 MB) in the data folder; with the cache
// in a folder of its own, that copy is never read again.
void DropStaleAtlasCache(const DesktopOptions& options) {
    const std::filesystem::path stale = options.dataDir / "cache" / AtlasCacheFile;
    std::error_code error;
    if (stale == options.cacheDir / AtlasCacheFile || !std::filesystem::exists(stale, error)) return;
    if (std::filesystem::remove(stale, error)) {
        std::filesystem::remove(stale.parent_path(), error);  // only if nothing else is in it
        engine::Log::Info("shell", "removed the atlas cache an earlier build left in {}", stale.string());
    }
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// What the 3-D scene would draw, as far as it can change by itself: where
// each model and camera stands, its mesh's revision, its animation's time.
uint64_t SceneSignature(const engine::World& world, uint64_t hash) {
    for (const engine::MeshRenderer* renderer : world.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!renderer->Enabled()) continue;
        const glm::mat4 m = renderer->transform().LocalToWorld();
        hash = Mix(hash, &m, sizeof m);
        if (const auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>())
            if (filter->GetMesh()) {
                const uint64_t revision = filter->GetMesh()->Revision();
                hash = Mix(hash, &revision, sizeof revision);
            }
    }
    for (const engine::Camera* camera : world.FindObjectsOfType<engine::Camera>()) {
        const glm::mat4 m = camera->transform().LocalToWorld();
        hash = Mix(hash, &m, sizeof m);
    }
    for (const engine::Animator* animator : world.FindObjectsOfType<engine::Animator>()) {
        const double t = animator->NormalizedTime();
        hash = Mix(hash, &t, sizeof t);
    }
    return hash;
}

// The start-up work that needs no window, begun before the window opens so
// the two overlap: the UI atlas (read from its cache when it can be) and the
// synthesised sounds. Neither touches a scene object.
struct StartupWork {
    std::future<std::unique_ptr<engine::UiAtlas>> atlas;
    std::future<void> sounds;
    double atlasMs = 0.0;
    bool atlasFromCache = false;
};

// Begins the start-up work on two workers. `work` must stay where it is
// until both are done: the atlas's worker writes its figures into it.
void StartWork(StartupWork& work, const GameAssets& assets, const std::filesystem::path& atlasCache) {
    const std::string regular = assets.RegularFont().string(), bold = assets.BoldFont().string();
    work.atlas = std::async(std::launch::async, [regular, bold, cache = atlasCache, &work] {
        const auto start = Clock::now();
        auto atlas = std::make_unique<engine::UiAtlas>(GameSprites());
        if (cache.empty()) atlas->Build(regular, bold);
        else atlas->BuildCached(cache, regular, bold);
        work.atlasMs = Milliseconds(start, Clock::now());
        work.atlasFromCache = atlas->FromCache();
        return atlas;
    });
    work.sounds = std::async(std::launch::async, [] { Korvel::Audio::SoundBank::Shipped(); });
}

// The window's place, size and fullscreen, remembered in the settings.
constexpr const char* WindowXKey = "windowX";
constexpr const char* WindowYKey = "windowY";
constexpr const char* WindowWidthKey = "windowWidth";
constexpr const char* WindowHeightKey = "windowHeight";
constexpr const char* WindowFullscreenKey = "windowFullscreen";

engine::WindowPlacement RememberedPlacement(const engine::SettingsStore* store) {
    engine::WindowPlacement placement;
    if (!store) return placement;
    placement.x = store->GetInt(WindowXKey);
    placement.y = store->GetInt(WindowYKey);
    placement.width = store->GetInt(WindowWidthKey).value_or(0);
    placement.height = store->GetInt(WindowHeightKey).value_or(0);
    placement.fullscreen = store->GetInt(WindowFullscreenKey).value_or(0) != 0;
    return placement;
}

void Remember(engine::SettingsStore& store, const engine::WindowPlacement& placement) {
    if (placement.x) store.SetInt(WindowXKey, *placement.x);
    if (placement.y) store.SetInt(WindowYKey, *placement.y);
    if (placement.width > 0 && placement.height > 0) {
        store.SetInt(WindowWidthKey, placement.width);
        store.SetInt(WindowHeightKey, placement.height);
    }
    store.SetInt(WindowFullscreenKey, placement.fullscreen ? 1 : 0);
}

// A hidden window without vsync for a screenshot, a visible one to play,
// where and as it was last time unless --size says otherwise.
std::unique_ptr<engine::SdlPlatform> OpenWindow(const DesktopOptions& options, const engine::WindowPlacement& last) {
    engine::WindowOptions window;
    window.hidden = !options.screenshotFile.empty();
    window.vsync = options.screenshotFile.empty();
    window.width = options.width;
    window.height = options.height;
    window.es = options.glEs;
    if (options.screenshotFile.empty()) {
        window.minWidth = WindowLimits::PortraitWidth;
        window.minHeight = WindowLimits::PortraitHeight;
        window.minLandscapeWidth = WindowLimits::LandscapeWidth;
        window.minLandscapeHeight = WindowLimits::LandscapeHeight;
        window.fullscreen = last.fullscreen;
        if (window.width == 0 && WindowLimits::Allowed(last.width, last.height) && last.width <= 16384 &&
            last.height <= 16384) {
            window.width = last.width;
            window.height = last.height;
            window.x = last.x;
            window.y = last.y;
        }
    }
    return engine::SdlPlatform::Create(window);
}

// The game in an open window. Members are in the order their lifetimes
// need: the service clients outlive the World, whose service objects use
// them; the World outlives the atlas the UI draws with and the Application.
class WindowGame {
public:
    WindowGame(const GameAssets& assets, const DesktopOptions& options, StartupWork& work,
               std::unique_ptr<engine::SettingsStore> store, std::unique_ptr<engine::SdlPlatform> platform,
               Clock::time_point windowOpen);
    // Exit codes as DesktopGame::Run's.
    int Screenshot();
    int Play();

private:
    // Frame figures summed over the screenshot's stepped frames.
    struct FrameFigures {
        double submitMs = 0.0, prepareMs = 0.0;
        int drawCalls = 0;
    };

    void WireDrawing();
    void CreateDeviceObjects();
    void LoadScenes(std::future<void> sounds);
    void NoteFrame();
    void RunLoadingScene();
    FrameFigures StepFrames();
    bool Click();
    void LogFrameFigures(Clock::time_point start, const FrameFigures& figures);
    void PaceFrame(FramePacer& pacer, Clock::time_point frameStart);
    int Quit();

    const GameAssets& assets_;
    const DesktopOptions& options_;
    const bool keepFiles_;
    engine::SdlPlatform& sdl_;  // owned by app_
    const Clock::time_point windowOpen_;
    ServiceClients clients_;
    engine::World world_;
    std::unique_ptr<engine::UiAtlas> atlas_;
    engine::UiRenderer ui_;  // keeps the canvases' triangles while they stand still
    std::unique_ptr<engine::Application> app_;
    // The UI's share of the picture's signature, taken only while the pacer asks.
    bool hashUi_ = false;
    uint64_t uiSignature_ = 0;
    bool wasIdle_ = false;
    // Start-up figures, from the process's start.
    bool loadingDrawn_ = false, mainDrawn_ = false;
};

WindowGame::WindowGame(const GameAssets& assets, const DesktopOptions& options, StartupWork& work,
                       std::unique_ptr<engine::SettingsStore> store, std::unique_ptr<engine::SdlPlatform> platform,
                       Clock::time_point windowOpen)
    : assets_(assets),
      options_(options),
      keepFiles_(store != nullptr),
      sdl_(*platform),
      windowOpen_(windowOpen),
      clients_(store ? std::optional<std::filesystem::path>(options.dataDir) : std::nullopt, assets.services) {
    if (store) world_.SetStore(std::move(store));  // the store logs a folder it cannot use
    atlas_ = work.atlas.get();
    engine::Log::Info("shell", "UI atlas {} in {:.0f} ms", work.atlasFromCache ? "read from its cache" : "built",
                      work.atlasMs);
    constexpr int IconSize = 64;
    sdl_.SetIcon(GameIcon::Draw(IconSize), IconSize);
    WireDrawing();
    CreateDeviceObjects();
    app_ = std::make_unique<engine::Application>(world_, std::move(platform));
    sdl_.onPauseChange = [app = app_.get()](bool paused) {
        if (paused) app->Pause(); else app->Resume();
    };
    LoadScenes(std::move(work.sounds));
}

void WindowGame::WireDrawing() {
    sdl_.onDrawUi = [this](engine::GlRenderer& renderer, int, int) {
        std::vector<engine::UiVertex> vertices;
        ui_.Refresh(world_, *atlas_, vertices);
        if (hashUi_)
            uiSignature_ = Mix(0xcbf29ce484222325ull, vertices.data(), vertices.size() * sizeof(engine::UiVertex));
        renderer.SubmitUi(&atlas_->Texture(), std::move(vertices));
    };
    sdl_.onDrawDeveloperPanels = [this] { DeveloperPanels::Draw(world_, sdl_); };
    sdl_.SetDeveloperOverlay(options_.developer);
}

void WindowGame::CreateDeviceObjects() {
    // The ear outlives scene loads; a screenshot run stays silent. Without a
    // sound card the device is null and the game runs silently.
    engine::GameObject& ear = world_.CreateObject("AudioListener");
    auto& listener = ear.AddComponent<engine::AudioListener>();
    if (options_.screenshotFile.empty()) listener.SetDevice(engine::SdlAudioDevice::Open());
    world_.DontDestroyOnLoad(ear);
    Korvel::Vibrate::VibrationAndroid::SetBridge(
        std::make_shared<Korvel::Vibrate::DesktopVibratorBridge>(std::make_unique<engine::SdlRumble>()));
    LoadingScene::CreateDeviceObject(world_, keepFiles_ ? options_.dataDir / "screenshots" : std::filesystem::path());
}

void WindowGame::LoadScenes(std::future<void> sounds) {
    // The game scene waits for the sounds the worker synthesises; its bar
    // moves meanwhile.
    std::shared_future<void> ready = sounds.share();
    GameScene::Register(
        world_, assets_, &clients_,
        [ready](engine::SceneSteps& steps) {
            steps.AddWait([ready] { return ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          3.0f);
        },
        {options_.developer, options_.startLevel, options_.watch});
    LoadingScene::Register(world_, GameScene::Name);
    world_.LoadScene(LoadingScene::Name);
}

void WindowGame::NoteFrame() {
    if (!loadingDrawn_) {
        loadingDrawn_ = true;
        engine::Log::Info("shell", "start-up: window open at {:.0f} ms, first frame of the loading scene at {:.0f} ms",
                          Milliseconds(options_.launched, windowOpen_), Milliseconds(options_.launched, Clock::now()));
    }
    if (!mainDrawn_ && world_.ActiveScene().Name() == GameScene::Name) {
        mainDrawn_ = true;
        engine::Log::Info("shell", "start-up: the main screen drawn at {:.0f} ms",
                          Milliseconds(options_.launched, Clock::now()));
    }
}

int WindowGame::Screenshot() {
    // Stepped frames, so the picture is the same on every machine; the
    // frame figures go to the log for the performance notes. The loading
    // scene runs first, its frames not counted.
    RunLoadingScene();
    const auto start = Clock::now();
    const FrameFigures figures = StepFrames();
    if (!Click()) {
        app_->Quit();
        return 4;
    }
    LogFrameFigures(start, figures);
    const bool ok = sdl_.RenderScreenshot(world_, options_.screenshotFile);
    app_->Quit();
    if (!ok) engine::Log::Error("shell", "cannot write the screenshot {}", options_.screenshotFile);
    return ok ? 0 : 4;
}

void WindowGame::RunLoadingScene() {
    bool loadingShot = options_.loadingScreenshotFile.empty();
    while (world_.ActiveScene().Name() != GameScene::Name && !engine::StopSignals::Raised()) {
        app_->RunFrame(1.0 / 60.0);
        NoteFrame();
        const auto* loader = world_.FindObjectOfType<StartLoadingScreen>();
        if (!loadingShot && loader && loader->currentValueProgress >= 0.5f) {
            loadingShot = true;
            if (!sdl_.RenderScreenshot(world_, options_.loadingScreenshotFile))
                engine::Log::Error("shell", "cannot write the screenshot {}", options_.loadingScreenshotFile);
        }
    }
}

WindowGame::FrameFigures WindowGame::StepFrames() {
    FrameFigures figures;
    for (int i = 0; i < options_.screenshotFrames && !engine::StopSignals::Raised(); ++i) {
        app_->RunFrame(1.0 / 60.0);
        NoteFrame();
        figures.submitMs += sdl_.renderer().Stats().submitMilliseconds;
        figures.prepareMs += sdl_.renderer().Stats().prepareMilliseconds;
        figures.drawCalls = std::max(figures.drawCalls, sdl_.renderer().Stats().drawCalls);
    }
    return figures;
}

// The screenshot's clicks, each followed by frames for what it opens to
// fade in; false (after the message) when a widget cannot be clicked.
bool WindowGame::Click() {
    for (const std::string& path : options_.screenshotClicks) {
        const TouchPoints::Result touch = TouchPoints::Widget(world_, path);
        if (!touch.pixel) {
            engine::Log::Error("shell", "cannot click for the screenshot: {}", touch.error);
            return false;
        }
        sdl_.QueuePointer({0, engine::PointerPhase::Down, *touch.pixel});
        sdl_.QueuePointer({0, engine::PointerPhase::Up, *touch.pixel});
        for (int i = 0; i < DesktopOptions::ScreenshotClickFrames; ++i) app_->RunFrame(1.0 / 60.0);
    }
    return true;
}

void WindowGame::LogFrameFigures(Clock::time_point start, const FrameFigures& figures) {
    const int frames = options_.screenshotFrames;
    const double frameMs = Milliseconds(start, Clock::now()) / frames;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    int w = 0, h = 0;
    sdl_.DrawableSize(w, h);
    engine::Log::Info("shell",
                      "{} frames at {}x{}: {:.2f} ms a frame ({:.0f} fps), render submission {:.3f} ms (of which "
                      "scene gathering and batching {:.3f} ms), at most {} draw calls, peak memory {} MB",
                      frames, w, h, frameMs, 1000.0 / frameMs, figures.submitMs / frames, figures.prepareMs / frames,
                      figures.drawCalls, usage.ru_maxrss / 1024);
}

int WindowGame::Play() {
    // Vsync holds the frame to the display where the driver honours it; the
    // pacer's sleep does where it does not (a virtual display), and slows an
    // idle screen down.
    FramePacer pacer(sdl_.RefreshRate());
    auto last = Clock::now();
    int gameFrames = 0;
    bool wasVisible = true;
    // A stop signal (a closed terminal included) quits as closing the window does.
    while (!sdl_.QuitRequested() && !engine::StopSignals::Raised()) {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        app_->RunFrame(dt);
        if (sdl_.Visible() != wasVisible) {
            // The card's thread keeps the sound going; whether it should is the player's choice.
            wasVisible = sdl_.Visible();
            if (auto* listener = world_.FindObjectOfType<engine::AudioListener>())
                listener->SetPaused(Korvel::Audio::MixerAudioManager::PausesWhenHidden(wasVisible));
        }
        if (!sdl_.Visible()) {
            // Hidden or minimised: draw nothing and sleep on events.
            sdl_.WaitForEvents(250);
            continue;
        }
        NoteFrame();
        if (mainDrawn_ && options_.quitAfterFrames > 0 && ++gameFrames >= options_.quitAfterFrames) break;
        PaceFrame(pacer, now);
    }
    return Quit();
}

// Sleeps out the rest of the frame the pacer gives, from `frameStart`.
void WindowGame::PaceFrame(FramePacer& pacer, Clock::time_point frameStart) {
    const double at = Seconds(Clock::now());
    uint64_t signature = 0;
    if (hashUi_) signature = SceneSignature(world_, uiSignature_);
    const double frameSeconds = pacer.FrameSeconds(at, sdl_.LastInputTime(), signature);
    // The next frame hashes its UI only when its signature will be read.
    hashUi_ = pacer.WantsSignature(at, sdl_.LastInputTime());
    if (pacer.Idle() != wasIdle_) {
        wasIdle_ = pacer.Idle();
        engine::Log::Debug("shell", "{}", wasIdle_ ? "nothing moves: 30 fps" : "back to the display's rate");
    }
    const auto spent = Clock::now() - frameStart;
    const auto budget = std::chrono::duration<double>(frameSeconds);
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

int WindowGame::Quit() {
    if (engine::StopSignals::Raised())
        engine::Log::Info("shell", "signal {}: saving and stopping", engine::StopSignals::Signal());
    Remember(world_.store(), sdl_.Placement());
    app_->Quit();
    // A last save that did not reach the disk is no clean exit (as for drive).
    if (!world_.store().LastFlushSucceeded()) {
        engine::Log::Error("shell", "quit: progress could not be saved: {}",
                           world_.store().SaveProblem().value_or("the save did not finish"));
        return 2;
    }
    return 0;
}

}  // namespace

std::optional<std::string> DesktopGame::FontProblem(const GameAssets& assets) {
    for (const std::filesystem::path& font : {assets.RegularFont(), assets.BoldFont()})
        if (auto problem = engine::UiAtlas::FontProblem(font.string()))
            return "the font " + font.string() + " " + *problem +
                   " (reinstall the game, or give --assets a complete copy of its assets)";
    return std::nullopt;
}

int DesktopGame::Run(const GameAssets& assets, const DesktopOptions& options) {
    const bool keepFiles = !options.ephemeral && !options.dataDir.empty();
    StartupWork work;
    const bool cached = keepFiles && !options.cacheDir.empty();
    StartWork(work, assets, cached ? options.cacheDir / AtlasCacheFile : std::filesystem::path());
    if (cached) DropStaleAtlasCache(options);
    // The store opens before the window, which opens where it was last time.
    std::unique_ptr<engine::SettingsStore> store = keepFiles ? Session::OpenStoreFile(options.dataDir) : nullptr;
    auto platform = OpenWindow(options, RememberedPlacement(store.get()));
    if (!platform) {
        engine::Log::Error("shell", "no window could be opened; the headless game runs with `stratum sim`");
        return 3;
    }
    const auto windowOpen = Clock::now();
    const engine::WindowPlacement placed = platform->Placement();
    engine::Log::Info("shell", "window {}x{} at {},{}{}", placed.width, placed.height, placed.x.value_or(0),
                      placed.y.value_or(0), placed.fullscreen ? ", fullscreen" : "");
    WindowGame game(assets, options, work, std::move(store), std::move(platform), windowOpen);
    return options.screenshotFile.empty() ? game.Play() : game.Screenshot();
}

}  // namespace stratum
