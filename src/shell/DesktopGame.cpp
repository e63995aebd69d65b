/*
 * Sets up the window, services, World, drawing hooks and sound, loads the game scene, then runs
 * one of two loops. With a screenshot file set, it steps a fixed number of frames, plays the
 * requested clicks and writes the picture; otherwise it plays in real time until the window closes
 * or a stop signal arrives. The drawing and pause hooks hold references to locals of Run, so those
 * locals have to be alive whenever the platform calls them. Both loops drive the game through
 * Application::RunFrame and differ in where the time step comes from.
 */
#include "shell/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/resource.h>

#include "audio/DesktopVibratorBridge.h"
#include "audio/VibrationAndroid.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SdlRumble.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "shell/DeveloperPanels.h"
#include "shell/GameScene.h"
#include "shell/ServiceClients.h"
#include "shell/TouchPoints.h"

namespace stratum {
namespace {

// Prefers a font in the assets' own fonts folder and otherwise names the system's DejaVu folder,
// without checking that the file exists there.
std::string FontPath(const GameAssets& assets, const char* file) {
    const std::filesystem::path shipped = assets.folder / "fonts" / file;
    if (std::filesystem::exists(shipped)) return shipped.string();
    return (std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file).string();
}

}  // namespace

int DesktopGame::Run(const GameAssets& assets, const DesktopOptions& options) {
    engine::WindowOptions window;
    window.hidden = !options.screenshotFile.empty();
    // Stepped frames need not wait for the display, so a screenshot run goes as fast as it can.
    window.vsync = options.screenshotFile.empty();
    window.width = options.width;
    window.height = options.height;
    auto platform = engine::SdlPlatform::Create(window);
    if (!platform) {
        engine::Log::Error("shell", "no window could be opened; the headless game runs with `stratum sim`");
        return 3;
    }
    // Taken now because the pointer itself is moved into the Application below, while the platform
    // object is still used here afterwards.
    engine::SdlPlatform& sdl = *platform;

    // Outlives the World, whose service objects use it.
    ServiceClients clients(options.ephemeral || options.dataDir.empty()
                               ? std::nullopt
                               : std::optional<std::filesystem::path>(options.dataDir),
                           assets.services);
    engine::World world;
    // An ephemeral run, or one without a data folder, sets no store on the World.
    if (!options.ephemeral && !options.dataDir.empty()) {
        std::error_code ignored;  // the store logs a folder it cannot use
        std::filesystem::create_directories(options.dataDir, ignored);
        world.SetStore(engine::SettingsStore::OpenFile((options.dataDir / "settings.db").string()));
    }
    engine::UiAtlas atlas;
    atlas.Build(FontPath(assets, "DejaVuSans.ttf"), FontPath(assets, "DejaVuSans-Bold.ttf"));
    // The vertices are built afresh for each draw from the World as it stands, then handed over to
    // the renderer by move.
    sdl.onDrawUi = [&](engine::GlRenderer& renderer, int, int) {
        std::vector<engine::UiVertex> vertices;
        engine::UiRenderer::Build(world, atlas, vertices);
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

    engine::Application app(world, std::move(platform));
    sdl.onPauseChange = [&app](bool paused) {
        if (paused) app.Pause(); else app.Resume();
    };
    // The scene has to be registered before LoadScene can find it by name.
    GameScene::Register(world, assets, &clients);
    world.LoadScene(GameScene::Name);

    if (!options.screenshotFile.empty()) {
        // Stepped frames, so the picture is the same on every machine; the
        // frame figures go to the log for the performance notes.
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        double submitMs = 0.0, prepareMs = 0.0;
        int drawCalls = 0;
        for (int i = 0; i < options.screenshotFrames && !engine::StopSignals::Raised(); ++i) {
            // A fixed step, whatever the real time spent: the default 120 frames are two seconds
            // of game time.
            app.RunFrame(1.0 / 60.0);
            submitMs += sdl.renderer().Stats().submitMilliseconds;
            prepareMs += sdl.renderer().Stats().prepareMilliseconds;
            // A maximum rather than a sum, as the log reports the worst frame.
            drawCalls = std::max(drawCalls, sdl.renderer().Stats().drawCalls);
        }
        for (const std::string& path : options.screenshotClicks) {
            // Looked up only when its turn comes, so a path may name a widget that an earlier
            // click brought up.
            const TouchPoints::Result touch = TouchPoints::Widget(world, path);
            if (!touch.pixel) {
                engine::Log::Error("shell", "cannot click for the screenshot: {}", touch.error);
                app.Quit();
                return 4;
            }
            // Press and release are queued together at one point, so they make a click and not a
            // drag.
            sdl.QueuePointer({0, engine::PointerPhase::Down, *touch.pixel});
            sdl.QueuePointer({0, engine::PointerPhase::Up, *touch.pixel});
            // 40 frames at 1/60 s give the opened screen about 0.67 s of game time.
            for (int i = 0; i < DesktopOptions::ScreenshotClickFrames; ++i) app.RunFrame(1.0 / 60.0);
        }
        const double frameMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() / options.screenshotFrames;
        // Linux gives ru_maxrss in kilobytes, hence the division by 1024 for the log's MB.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        engine::Log::Info("shell",
                          "{} frames: {:.2f} ms a frame ({:.0f} fps), render submission {:.3f} ms (of which "
                          "scene gathering and batching {:.3f} ms), at most {} draw calls, peak memory {} MB",
                          options.screenshotFrames, frameMs, 1000.0 / frameMs, submitMs / options.screenshotFrames,
                          prepareMs / options.screenshotFrames, drawCalls, usage.ru_maxrss / 1024);
        // The picture is rendered before Quit, while the scene is still up.
        const bool ok = sdl.RenderScreenshot(world, options.screenshotFile);
        app.Quit();
        if (!ok) engine::Log::Error("shell", "cannot write the screenshot {}", options.screenshotFile);
        // 4 stands for a failed click as well as a failed write; 3 is kept for a window that did
        // not open.
        return ok ? 0 : 4;
    }

    using Clock = std::chrono::steady_clock;
    // A cap of 60 gives about 16.7 ms a frame; zero or a negative cap is raised to 1, which avoids
    // dividing by zero.
    const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(1, options.maxFps));
    auto last = Clock::now();
    // A stop signal (a closed terminal included) quits as closing the window does.
    while (!sdl.QuitRequested() && !engine::StopSignals::Raised()) {
        const auto now = Clock::now();
        // Measured from the start of one frame to the start of the next, so it includes the sleep
        // or event wait between them.
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        app.RunFrame(dt);
        if (!sdl.Visible()) {
            // Hidden or minimised: draw nothing and sleep on events.
            sdl.WaitForEvents(250);
            // Skips the frame cap below, as the wait has already held the loop back.
            continue;
        }
        // Includes whatever time the frame spent drawing, so only the rest of the budget is slept;
        // a frame over budget goes straight on.
        const auto spent = Clock::now() - now;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    app.Quit();
    return 0;
}

}  // namespace stratum
