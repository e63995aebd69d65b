// The desktop platform: an SDL2 window with an OpenGL 3.3 context, events
// turned into input and lifecycle signals, and the renderer. SDL and GL types
// stay in the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"

namespace engine {

// A rectangle on the desktop, in screen coordinates (pixels).
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a window stands and how big it is when not fullscreen, and whether
// it is fullscreen: what the game remembers from one run to the next.
struct WindowPlacement {
    std::optional<int> x, y;  // none: centred
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct WindowOptions {
    std::string title = "Stratum";
    // Pixels; 0 x 0 fits a portrait window of the game's proportions
    // (9:16) into the display.
    int width = 540;
    int height = 960;
    // None: centred on the first display. A place from which the window
    // would not show on any display is replaced by the centre.
    std::optional<int> x, y;
    bool fullscreen = false;  // the desktop's resolution, no mode change
    // The smallest size the player may drag the window to; 0: none. A
    // landscape window (wider than tall) has a minimum of its own when
    // given: the one in force follows the window's shape as it is resized.
    int minWidth = 0, minHeight = 0;
    int minLandscapeWidth = 0, minLandscapeHeight = 0;
    bool vsync = true;
    bool hidden = false;  // screenshots under a virtual display
    // 4x multisampling where a GPU draws; a software renderer never gets it.
    bool multisample = true;
    // An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core: what
    // phones and browsers (WebGL 2) offer.
    bool es = false;
};

class SdlPlatform final : public Platform {
public:
    // Null (with a logged error) when no window or context can be made.
    static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options);
    // The largest 9:16 window, at most 1080 x 1920, that fits in 90% of a
    // display's usable `width` x `height`.
    static void FitPortrait(int displayWidth, int displayHeight, int& width, int& height);
    // Whether a window at `window` can be seen and grabbed: at least 64 x 64
    // of its pixels (all of it, if smaller) lie on one of `displays`.
    static bool OnSomeDisplay(const ScreenRect& window, const std::vector<ScreenRect>& displays);
    ~SdlPlatform() override;

    void PollEvents(World& world) override;
    void Render(World& world) override;
    bool QuitRequested() const override { return quitRequested_; }

    // Focus loss or minimising asks for pause; coming back, for resume.
    std::function<void(bool paused)> onPauseChange;
    // Called after the 3-D scene each frame, to submit the UI overlay.
    std::function<void(GlRenderer&, int width, int height)> onDrawUi;
    // Developer panels, drawn with Dear ImGui over everything while the
    // overlay is shown (F1 toggles it). Pointer input the panels take does
    // not reach the game.
    std::function<void()> onDrawDeveloperPanels;
    void SetDeveloperOverlay(bool shown);
    // The window's icon: RGBA8, `size` x `size`, top row first.
    void SetIcon(const std::vector<uint8_t>& rgba, int size);
    // F11 and Alt+Enter toggle this (fullscreen at the desktop's resolution).
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    // The window's place and size as last seen out of fullscreen, and
    // whether it is fullscreen now.
    WindowPlacement Placement() const;
    bool DeveloperOverlayShown() const { return overlayShown_; }

    // A pointer event delivered at the next frame's input step as if it came
    // from the window (drawable pixels, origin top-left): screenshots of a
    // screen reached by clicks.
    void QueuePointer(const PointerEvent& event) { queued_.push_back(event); }
    // A key ("Escape", "Space") delivered the same way.
    void QueueKey(std::string key) { queuedKeys_.push_back(std::move(key)); }

    // False while minimised or hidden: nothing is drawn then.
    bool Visible() const { return visible_; }
    // Blocks up to `ms` for an event; the loop calls it while not visible so
    // an idle, hidden game uses no CPU.
    void WaitForEvents(int ms);
    void DrawableSize(int& width, int& height) const;
    // The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;
    // Whether the GL renderer draws in software (llvmpipe and the like).
    bool SoftwareRenderer() const { return software_; }
    // Seconds on the steady clock of the last pointer or key event.
    double LastInputTime() const { return lastInput_; }
    GlRenderer& renderer() { return renderer_; }
    const GlRenderer& renderer() const { return renderer_; }
    // Draws the frame, the 3-D scene at full size, writes it as PNG, then
    // shows it; false on failure.
    bool RenderScreenshot(World& world, const std::string& path);
    // Draws the frame as the window does (a reduced scene too) and reads
    // back its colours (RGBA8) and depth, top row first, then shows it.
    void Capture(World& world, std::vector<uint8_t>& rgba, std::vector<float>& depth);

private:
    SdlPlatform() = default;
    void DrawFrame(World& world, bool fullScene = false);
    struct Handles;
    std::unique_ptr<Handles> handles_;
    GlRenderer renderer_;
    bool overlayShown_ = false;
    bool overlayReady_ = false;
    bool quitRequested_ = false;
    bool visible_ = true;
    bool focused_ = true;
    bool software_ = false;
    bool fullscreen_ = false;
    ScreenRect windowed_;  // the last place and size out of fullscreen
    // Pixels; 0: none. See WindowOptions.
    int minWidth_ = 0, minHeight_ = 0, minLandscapeWidth_ = 0, minLandscapeHeight_ = 0;
    // Sets the minimum of the window's present shape.
    void ApplyMinimumSize();
    void NoteWindowed();
    double lastInput_ = 0.0;
    std::vector<PointerEvent> queued_;
    std::vector<std::string> queuedKeys_;
    bool es_ = false;
    // A screenshot asked for through Device, taken after the next frame is drawn.
    std::string pendingShot_;
    int pendingShotFactor_ = 1;
    bool WriteScreenshot(World& world, const std::string& path, int factor);
};

}  // namespace engine
