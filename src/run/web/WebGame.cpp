#include "run/web/WebGame.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/DesktopVibratorBridge.h"
#include "audio/SoundBank.h"
#include "audio/VibrationAndroid.h"
#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SdlRumble.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/web/WebPage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/web/BrowserStorage.h"
#include "engine/store/web/SyncedBackend.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "run/Driver.h"
#include "run/WindowLimits.h"
#include "shell/GameScene.h"
#include "shell/LoadingScene.h"
#include "shell/ServiceClients.h"
#include "ui/GameSprites.h"

namespace stratum {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Wraps the window's platform so that the frames a driver request runs are
// not drawn: the page shows nothing until the request returns, and the
// browser's next frame draws the scene as the request left it.
class PagePlatform final : public engine::Platform {
public:
    explicit PagePlatform(std::unique_ptr<engine::SdlPlatform> sdl) : sdl_(std::move(sdl)) {}
    void PollEvents(engine::World& world) override { sdl_->PollEvents(world); }
    void Render(engine::World& world) override {
        if (draw_) sdl_->Render(world);
    }
    bool QuitRequested() const override { return false; }  // a page is closed, never quit
    engine::SdlPlatform& sdl() { return *sdl_; }
    void SetDrawing(bool draw) { draw_ = draw; }

private:
    std::unique_ptr<engine::SdlPlatform> sdl_;
    bool draw_ = true;
};

// Everything the page keeps for its life; never destroyed (a page ends
// without unwinding), so its saves are made on pause, not on quit.
struct Session {
    std::unique_ptr<ServiceClients> clients;
    engine::World world;
    std::unique_ptr<engine::UiAtlas> atlas;
    PagePlatform* platform = nullptr;  // owned by app
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
    double last = 0.0;  // page seconds at the last frame
    Clock::time_point launched;
    bool loadingDrawn = false, mainDrawn = false;
    engine::WebPage::Insets insets;
    glm::vec2 screen{0.0f, 0.0f};
};

// The page's safe area as the device's (origin bottom-left, as the UI's
// anchors count), whenever the insets or the screen change.
void FollowSafeArea(Session& s) {
    const engine::WebPage::Insets insets = engine::WebPage::SafeInsets();
    // The canvas's size now, not the last frame's: the first frame's UI lays
    // itself out in the safe area (the notch client reads it once, at Start).
    int width = 0, height = 0;
    s.platform->sdl().DrawableSize(width, height);
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    if ((insets == s.insets && screen == s.screen) || screen.x <= 0.0f || screen.y <= 0.0f) return;
    s.insets = insets;
    s.screen = screen;
    if (insets == engine::WebPage::Insets{}) {
        engine::Device::SetSafeArea(std::nullopt);
        return;
    }
    engine::Device::SetSafeArea(engine::PixelRect{insets.left, insets.bottom, screen.x - insets.left - insets.right,
                                                  screen.y - insets.top - insets.bottom});
}

void Frame(Session& s) {
    const double now = engine::WebPage::Now();
    const double dt = now - s.last;
    s.last = now;
    FollowSafeArea(s);
    s.app->RunFrame(dt);
    if (!s.loadingDrawn) {
        s.loadingDrawn = true;
        engine::Log::Info("web", "start-up: first frame of the loading scene at {:.0f} ms",
                          Milliseconds(s.launched, Clock::now()));
    }
    if (!s.mainDrawn && s.world.ActiveScene().Name() == GameScene::Name) {
        s.mainDrawn = true;
        engine::Log::Info("web", "start-up: the main screen drawn at {:.0f} ms", Milliseconds(s.launched, Clock::now()));
    }
}

// The store on the page's IndexedDB folder, written on this thread between
// frames; each write goes on to IndexedDB.
void OpenStore(Session& s, const std::filesystem::path& data) {
    if (!engine::BrowserStorage::Mounted())
        engine::Log::Error("web", "the browser keeps no storage for this page: progress lasts until it closes");
    if (auto backend = engine::SqliteBackend::Open((data / "settings.db").string()))
        s.world.SetStore(std::make_unique<engine::SettingsStore>(std::make_unique<engine::SyncedBackend>(std::move(backend))));
    else
        engine::Log::Error("web", "the settings file cannot be opened: progress lasts until the page closes");
}

// The UI atlas, built (or read from its cache) before the first frame, and
// the UI drawn with it each frame.
void BuildAtlas(Session& s, engine::SdlPlatform& platform, const GameAssets& assets, const std::filesystem::path& data) {
    const auto start = Clock::now();
    s.atlas = std::make_unique<engine::UiAtlas>(GameSprites());
    s.atlas->BuildCached(data / "cache" / "ui-atlas.bin", (assets.folder / "fonts" / "DejaVuSans.ttf").string(),
                         (assets.folder / "fonts" / "DejaVuSans-Bold.ttf").string());
    engine::Log::Info("web", "UI atlas {} in {:.0f} ms", s.atlas->FromCache() ? "read from its cache" : "built",
                      Milliseconds(start, Clock::now()));
    platform.onDrawUi = [&s](engine::GlRenderer& renderer, int, int) {
        std::vector<engine::UiVertex> vertices;
        engine::UiRenderer::Build(s.world, *s.atlas, vertices);
        renderer.SubmitUi(&s.atlas->Texture(), std::move(vertices));
    };
}

// The ear (sound through Web Audio), the vibrator and the device object,
// all kept across scene loads.
void CreateDeviceObjects(Session& s, const std::filesystem::path& data) {
    engine::GameObject& ear = s.world.CreateObject("AudioListener");
    ear.AddComponent<engine::AudioListener>().SetDevice(engine::SdlAudioDevice::Open());
    s.world.DontDestroyOnLoad(ear);
    Korvel::Vibrate::VibrationAndroid::SetBridge(
        std::make_shared<Korvel::Vibrate::DesktopVibratorBridge>(std::make_unique<engine::SdlRumble>()));
    LoadingScene::CreateDeviceObject(s.world, data / "screenshots");
}

void LoadScenes(Session& s, const GameAssets& assets) {
    // The sounds a window synthesises on worker threads are made in one
    // frame of the loading scene here, its bar drawn before and after.
    GameScene::Register(s.world, assets, s.clients.get(), [](engine::SceneSteps& steps) {
        steps.Add([] { Korvel::Audio::SoundBank::Shipped(); }, 3.0f);
    });
    LoadingScene::Register(s.world, GameScene::Name);
    s.world.LoadScene(LoadingScene::Name);
}

// The page's window.stratum.drive, on the live scene.
void StartDriver(Session& s, engine::SdlPlatform& platform) {
    DriverInput input;
    input.pointer = [&platform](const engine::PointerEvent& event) { platform.QueuePointer(event); };
    input.key = [&platform](std::string key) { platform.QueueKey(std::move(key)); };
    s.driver = std::make_unique<Driver>(s.world, *s.app, *s.clients, std::move(input));
    engine::WebPage::SetDriver([&s](std::string_view line) {
        s.platform->SetDrawing(false);
        std::string reply = s.driver->Handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The frames the request ran are not the browser's: the next one
        // counts its time from now.
        s.platform->SetDrawing(true);
        s.last = engine::WebPage::Now();
        return reply;
    });
}

}  // namespace

int WebGame::Start(const GameAssets& assets, const WebOptions& options) {
    auto* session = new Session();  // lives as long as the page
    Session& s = *session;
    s.launched = options.launched;
    const std::filesystem::path data = engine::BrowserStorage::Folder();

    // A browser window cannot refuse to shrink as the desktop's does: below
    // the minimum for its shape the canvas keeps that size and the page
    // scrolls, so every text stays as tall as in the smallest desktop window.
    // Set before the platform first reads the canvas's size.
    engine::WebPage::KeepCanvasAtLeast([](engine::WebPage::Size viewport) {
        const WindowLimits::Size minimum = WindowLimits::Minimum(viewport.width, viewport.height);
        return engine::WebPage::Size{minimum.width, minimum.height};
    });

    engine::WindowOptions window;
    window.es = true;  // WebGL 2
    // The page's style sizes the canvas to the window; SDL follows it, and
    // the device pixel ratio, from then on.
    window.width = 540;
    window.height = 960;
    window.multisample = false;
    auto sdl = engine::SdlPlatform::Create(window);
    if (!sdl) {
        engine::Log::Error("web", "no WebGL 2 context could be made");
        return 3;
    }
    engine::SdlPlatform& platform = *sdl;

    s.clients = std::make_unique<ServiceClients>(std::optional<std::filesystem::path>(data), assets.services);
    OpenStore(s, data);
    BuildAtlas(s, platform, assets, data);
    CreateDeviceObjects(s, data);

    auto page = std::make_unique<PagePlatform>(std::move(sdl));
    s.platform = page.get();
    s.app = std::make_unique<engine::Application>(s.world, std::move(page));
    const auto pause = [&s](bool paused) {
        if (paused) s.app->Pause(); else s.app->Resume();
    };
    platform.onPauseChange = pause;
    engine::WebPage::SetPauseHandler(pause);
    LoadScenes(s, assets);
    StartDriver(s, platform);

    s.last = engine::WebPage::Now();
    engine::WebPage::RunFrames([&s] { Frame(s); });
    return 0;
}

}  // namespace stratum
