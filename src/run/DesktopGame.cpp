#include "run/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <sys/resource.h>

#include "audio/DesktopVibratorBridge.h"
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
#include "shell/GameScene.h"
#include "shell/LoadingScene.h"
#include "shell/ServiceClients.h"
#include "shell/StartLoadingScreen.h"

namespace stratum {
namespace {

using Clock = std::chrono::steady_clock;

std::string FontPath(const GameAssets& assets, const char* file) {
    const std::filesystem::path shipped = assets.folder / "fonts" / file;
    if (std::filesystem::exists(shipped)) return shipped.string();
    return (std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file).string();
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

}  // namespace

int DesktopGame::Run(const GameAssets& assets, const DesktopOptions& options) {
    const bool keepFiles = !options.ephemeral && !options.dataDir.empty();
    StartupWork work;
    {
        const std::string regular = FontPath(assets, "DejaVuSans.ttf"), bold = FontPath(assets, "DejaVuSans-Bold.ttf");
        const std::filesystem::path cache = keepFiles ? options.dataDir / "cache" / "ui-atlas.bin" : std::filesystem::path();
        work.atlas = std::async(std::launch::async, [regular, bold, cache, &work] {
            const auto start = Clock::now();
            auto atlas = std::make_unique<engine::UiAtlas>();
            if (cache.empty()) atlas->Build(regular, bold);
            else atlas->BuildCached(cache, regular, bold);
            work.atlasMs = Milliseconds(start, Clock::now());
            work.atlasFromCache = atlas->FromCache();
            return atlas;
        });
        work.sounds = std::async(std::launch::async, [] { Korvel::Audio::SoundBank::Shipped(); });
    }

    engine::WindowOptions window;
    window.hidden = !options.screenshotFile.empty();
    window.vsync = options.screenshotFile.empty();
    window.width = options.width;
    window.height = options.height;
    auto platform = engine::SdlPlatform::Create(window);
    if (!platform) {
        engine::Log::Error("shell", "no window could be opened; the headless game runs with `stratum sim`");
        return 3;
    }
    engine::SdlPlatform& sdl = *platform;
    const auto windowOpen = Clock::now();

    // Outlives the World, whose service objects use it.
    ServiceClients clients(keepFiles ? std::optional<std::filesystem::path>(options.dataDir) : std::nullopt,
                           assets.services);
    engine::World world;
    if (keepFiles) Session::OpenStore(world, options.dataDir);  // the store logs a folder it cannot use
    const std::unique_ptr<engine::UiAtlas> atlasOwner = work.atlas.get();
    engine::UiAtlas& atlas = *atlasOwner;
    engine::Log::Info("shell", "UI atlas {} in {:.0f} ms", work.atlasFromCache ? "read from its cache" : "built",
                      work.atlasMs);
    // The UI's share of the picture's signature, taken only while the pacer asks.
    bool hashUi = false;
    uint64_t uiSignature = 0;
    sdl.onDrawUi = [&](engine::GlRenderer& renderer, int, int) {
        std::vector<engine::UiVertex> vertices;
        engine::UiRenderer::Build(world, atlas, vertices);
        if (hashUi) uiSignature = Mix(0xcbf29ce484222325ull, vertices.data(), vertices.size() * sizeof(engine::UiVertex));
        renderer.SubmitUi(&atlas.Texture(), std::move(vertices));
    };

    sdl.onDrawDeveloperPanels = [&] { DeveloperPanels::Draw(world, sdl); };
    sdl.SetDeveloperOverlay(options.developer);

    // The ear outlives scene loads; a screenshot run stays silent. Without a
    // sound card the device is null and the game runs silently.
    engine::GameObject& ear = world.CreateObject("AudioListener");
    auto& listener = ear.AddComponent<engine::AudioListener>();
    if (options.screenshotFile.empty()) listener.SetDevice(engine::SdlAudioDevice::Open());
    world.DontDestroyOnLoad(ear);
    Korvel::Vibrate::VibrationAndroid::SetBridge(
        std::make_shared<Korvel::Vibrate::DesktopVibratorBridge>(std::make_unique<engine::SdlRumble>()));
    LoadingScene::CreateDeviceObject(world, keepFiles ? options.dataDir / "screenshots" : std::filesystem::path());

    engine::Application app(world, std::move(platform));
    sdl.onPauseChange = [&app](bool paused) {
        if (paused) app.Pause(); else app.Resume();
    };
    // The game scene waits for the sounds the worker synthesises; its bar
    // moves meanwhile.
    std::shared_future<void> sounds = work.sounds.share();
    GameScene::Register(world, assets, &clients, [sounds](engine::SceneSteps& steps) {
        steps.AddWait([sounds] { return sounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                      3.0f);
    });
    LoadingScene::Register(world, GameScene::Name);
    world.LoadScene(LoadingScene::Name);

    // Start-up figures, from the process's start.
    bool loadingDrawn = false, mainDrawn = false;
    const auto noteFrame = [&] {
        if (!loadingDrawn) {
            loadingDrawn = true;
            engine::Log::Info("shell", "start-up: window open at {:.0f} ms, first frame of the loading scene at {:.0f} ms",
                              Milliseconds(options.launched, windowOpen), Milliseconds(options.launched, Clock::now()));
        }
        if (!mainDrawn && world.ActiveScene().Name() == GameScene::Name) {
            mainDrawn = true;
            engine::Log::Info("shell", "start-up: the main screen drawn at {:.0f} ms",
                              Milliseconds(options.launched, Clock::now()));
        }
    };

    if (!options.screenshotFile.empty()) {
        // Stepped frames, so the picture is the same on every machine; the
        // frame figures go to the log for the performance notes. The loading
        // scene runs first, its frames not counted.
        bool loadingShot = options.loadingScreenshotFile.empty();
        while (world.ActiveScene().Name() != GameScene::Name && !engine::StopSignals::Raised()) {
            app.RunFrame(1.0 / 60.0);
            noteFrame();
            const auto* loader = world.FindObjectOfType<StartLoadingScreen>();
            if (!loadingShot && loader && loader->currentValueProgress >= 0.5f) {
                loadingShot = true;
                if (!sdl.RenderScreenshot(world, options.loadingScreenshotFile))
                    engine::Log::Error("shell", "cannot write the screenshot {}", options.loadingScreenshotFile);
            }
        }
        const auto start = Clock::now();
        double submitMs = 0.0, prepareMs = 0.0;
        int drawCalls = 0;
        for (int i = 0; i < options.screenshotFrames && !engine::StopSignals::Raised(); ++i) {
            app.RunFrame(1.0 / 60.0);
            noteFrame();
            submitMs += sdl.renderer().Stats().submitMilliseconds;
            prepareMs += sdl.renderer().Stats().prepareMilliseconds;
            drawCalls = std::max(drawCalls, sdl.renderer().Stats().drawCalls);
        }
        for (const std::string& path : options.screenshotClicks) {
            const TouchPoints::Result touch = TouchPoints::Widget(world, path);
            if (!touch.pixel) {
                engine::Log::Error("shell", "cannot click for the screenshot: {}", touch.error);
                app.Quit();
                return 4;
            }
            sdl.QueuePointer({0, engine::PointerPhase::Down, *touch.pixel});
            sdl.QueuePointer({0, engine::PointerPhase::Up, *touch.pixel});
            for (int i = 0; i < DesktopOptions::ScreenshotClickFrames; ++i) app.RunFrame(1.0 / 60.0);
        }
        const double frameMs = Milliseconds(start, Clock::now()) / options.screenshotFrames;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        int w = 0, h = 0;
        sdl.DrawableSize(w, h);
        engine::Log::Info("shell",
                          "{} frames at {}x{}: {:.2f} ms a frame ({:.0f} fps), render submission {:.3f} ms (of which "
                          "scene gathering and batching {:.3f} ms), at most {} draw calls, peak memory {} MB",
                          options.screenshotFrames, w, h, frameMs, 1000.0 / frameMs,
                          submitMs / options.screenshotFrames, prepareMs / options.screenshotFrames, drawCalls,
                          usage.ru_maxrss / 1024);
        const bool ok = sdl.RenderScreenshot(world, options.screenshotFile);
        app.Quit();
        if (!ok) engine::Log::Error("shell", "cannot write the screenshot {}", options.screenshotFile);
        return ok ? 0 : 4;
    }

    // Vsync holds the frame to the display where the driver honours it; the
    // pacer's sleep does where it does not (a virtual display), and slows an
    // idle screen down.
    FramePacer pacer(sdl.RefreshRate());
    auto last = Clock::now();
    double frameSeconds = 1.0 / sdl.RefreshRate();
    bool wasIdle = false;
    int gameFrames = 0;
    // A stop signal (a closed terminal included) quits as closing the window does.
    while (!sdl.QuitRequested() && !engine::StopSignals::Raised()) {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        app.RunFrame(dt);
        if (!sdl.Visible()) {
            // Hidden or minimised: draw nothing and sleep on events.
            sdl.WaitForEvents(250);
            continue;
        }
        noteFrame();
        if (mainDrawn && options.quitAfterFrames > 0 && ++gameFrames >= options.quitAfterFrames) break;
        const double at = Seconds(Clock::now());
        uint64_t signature = 0;
        if (hashUi) signature = SceneSignature(world, uiSignature);
        frameSeconds = pacer.FrameSeconds(at, sdl.LastInputTime(), signature);
        // The next frame hashes its UI only when its signature will be read.
        hashUi = pacer.WantsSignature(at, sdl.LastInputTime());
        if (pacer.Idle() != wasIdle) {
            wasIdle = pacer.Idle();
            engine::Log::Debug("shell", "{}", wasIdle ? "nothing moves: 30 fps" : "back to the display's rate");
        }
        const auto spent = Clock::now() - now;
        const auto budget = std::chrono::duration<double>(frameSeconds);
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    if (engine::StopSignals::Raised())
        engine::Log::Info("shell", "signal {}: saving and stopping", engine::StopSignals::Signal());
    app.Quit();
    // A last save that did not reach the disk is no clean exit (as for drive).
    if (!world.store().LastFlushSucceeded()) {
        engine::Log::Error("shell", "quit: progress could not be saved: {}",
                           world.store().SaveProblem().value_or("the save did not finish"));
        return 2;
    }
    return 0;
}

}  // namespace stratum
