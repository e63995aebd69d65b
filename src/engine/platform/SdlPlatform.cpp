/*
 * Runs the game's window through SDL and OpenGL: it opens the window, turns SDL events into engine
 * input, draws frames and writes screenshots. Create starts the SDL subsystems, then builds
 * Handles, whose destructor undoes that work on later failures and at shutdown. PollEvents feeds
 * Input and keeps the visibility, focus and window-placement state, and Render draws nothing while
 * the window is not visible. Window sizes and drawable sizes are separate units here: placement
 * and minimum sizes use the first, while drawing and pointer positions use pixels. Methods that
 * read or draw need the GL context that Create leaves current.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <epoxy/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/app/Device.h"
#include "engine/app/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The steady clock in seconds, the scale LastInputTime answers in.
double SteadySeconds() {
    // The steady clock's zero point is arbitrary, so only the difference between two of these
    // values means anything; changes to the wall clock do not disturb it.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Mesa's software rasteriser (llvmpipe) shades on a thread for every
// processor the process may use; on a big machine, past a few, the threads
// cost more CPU in hand-offs than they save (docs/performance.md). Only
// llvmpipe reads LP_NUM_THREADS, so a GPU is unaffected, and a value the user
// set stands. The driver reads it when it starts: before the first window.
void CapSoftwareRasterizerThreads() {
#if defined(__linux__)
    constexpr int kThreads = 4;
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // Counts the processors this process may run on, not those in the machine: with 32 usable the
    // variable becomes 4, while a process pinned to 2 keeps the driver's own choice. If the
    // affinity cannot be read, nothing is changed.
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0 || CPU_COUNT(&usable) <= kThreads) return;
    setenv("LP_NUM_THREADS", std::to_string(kThreads).c_str(), 0);
#endif
}

}  // namespace

// Owns what must be torn down in a fixed order. Create makes it only after video has started, so
// each return before that point has to quit SDL itself, and each one after it can simply drop the
// platform.
struct SdlPlatform::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set once both ImGui backends are initialised, so teardown skips them when the overlay was
    // never opened.
    bool imgui = false;
    ~Handles() {
        // ImGui goes first because its OpenGL backend deletes GL objects, which needs the context
        // still alive; the context in turn goes before its window.
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The handlers are process-wide and outlive this object. The screenshot one holds a raw
        // pointer to the platform, so leaving it set would let a later request write to freed
        // memory.
        UrlOpener::SetHandler({});
        Device::SetSleepHandler({});
        Device::SetScreenshotHandler({});
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Returns null on failure, after logging the SDL error for video, window and context problems.
// Missing controller support or an unknown display size only costs a log line.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options) {
    CapSoftwareRasterizerThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("platform", "cannot start video: {}", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // running where nobody can see it is a failure, unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The name must match the request exactly: SDL_VIDEODRIVER=offscreen is accepted, but an
    // offscreen driver that SDL picked with the variable unset is refused.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        Log::Error("platform", "no display to open a window on (SDL chose its \"{}\" video driver); "
                               "set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run",
                   driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Controllers play as the keyboard does; the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info("platform", "no game controller support ({})", SDL_GetError());
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->handles_ = std::make_unique<Handles>();
    platform->es_ = options.es;
    // SDL hands the link to the system's opener as one argument, never through a shell.
    UrlOpener::SetHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("platform", "cannot open {}: {}", url, SDL_GetError());
    });
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = options.width, height = options.height;
    // One missing dimension is enough to recompute both, since FitPortrait sets the pair to keep
    // its proportions.
    if (width <= 0 || height <= 0) {
        // These initial values stand in when the display cannot be measured; FitPortrait then
        // turns 540x960 into a 486x864 window.
        SDL_Rect usable{0, 0, 540, 960};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) Log::Warning("platform", "display size unknown: {}", SDL_GetError());
        FitPortrait(usable.w, usable.h, width, height);
        // A display too short for the smallest portrait window may still
        // hold the smallest landscape one.
        if ((width < options.minWidth || height < options.minHeight) && options.minLandscapeWidth > 0 &&
            usable.w >= options.minLandscapeWidth && usable.h >= options.minLandscapeHeight) {
            width = options.minLandscapeWidth;
            height = options.minLandscapeHeight;
        }
    }
    // A remembered place on a display that has gone (or moved) is replaced
    // by the centre, so the window never opens where nobody can reach it.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Both coordinates must be present, otherwise the window is centred. Usable bounds leave out
    // taskbars and docks, so a window hidden behind one does not count as reachable.
    if (options.x && options.y) {
        std::vector<ScreenRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
        if (OnSomeDisplay({*options.x, *options.y, width, height}, displays)) {
            x = *options.x;
            y = *options.y;
        } else {
            Log::Info("platform", "the window's last place {},{} is on no display now; centred instead", *options.x,
                      *options.y);
        }
    }
    // Without multisampling first: a software renderer pays for every
    // sample, and making its window twice costs more than a tenth of a
    // second. A GPU gets its window again with 4x multisampling.
    int samples = 0;
    // On a GPU, attempt 0 succeeds without samples and attempt 1 asks for 4; if that fails,
    // attempt 2 goes back to 0. A software renderer, or multisampling switched off, stops after
    // attempt 0. Failure with 0 samples ends the loop at once, as there is nothing simpler to try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Handles& h = *platform->handles_;
        // The old pair is destroyed and nulled before each retry, so a failed creation cannot
        // leave a stale pointer for the checks after the loop or for the destructor.
        if (h.context) SDL_GL_DeleteContext(h.context);
        if (h.window) SDL_DestroyWindow(h.window);
        h.context = nullptr;
        h.window = nullptr;
        // SDL reads these attributes when it creates the window and context. Changing the sample
        // count therefore needs a new window, not just a new context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            options.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        h.window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
        if (h.window) h.context = SDL_GL_CreateContext(h.window);
        if (!h.context) {
            if (samples == 0) break;
            samples = 0;  // a GPU that refuses multisampling goes on without it
            continue;
        }
        // Asks the driver behind the context just made, so it can only be answered once a context
        // exists; this is why the first window has to be created before multisampling is decided.
        platform->software_ = GlRenderer::SoftwareGl();
        if (attempt == 0 && options.multisample && !platform->software_) {
            samples = 4;
            continue;
        }
        break;
    }
    if (!platform->handles_->window) {
        Log::Error("platform", "cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    if (!platform->handles_->context) {
        Log::Error("platform", "cannot create an OpenGL {} context: {}", options.es ? "ES 3.0" : "3.3", SDL_GetError());
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow the loop that
    // settles on the final one.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Screenshots may be any size; a window to play keeps its labels readable.
    if (!options.hidden) {
        platform->minWidth_ = options.minWidth;
        platform->minHeight_ = options.minHeight;
        platform->minLandscapeWidth_ = options.minLandscapeWidth;
        platform->minLandscapeHeight_ = options.minLandscapeHeight;
        platform->ApplyMinimumSize();
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so a plain non-zero
    // test would also match exclusive fullscreen; the whole mask is compared.
    platform->fullscreen_ = (SDL_GetWindowFlags(platform->handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Seeds the placement for a start in fullscreen, where NoteWindowed returns without measuring
    // and the requested size must survive. The centring constant is not a real coordinate, so 0
    // replaces it; for an ordinary window NoteWindowed then overwrites all four values.
    platform->windowed_ = {x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, width, height};
    platform->NoteWindowed();
    Log::Info("platform", "OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Needs the current context. On failure the unique_ptr destroys the platform, and with it the
    // window, the context and the handlers set so far.
    if (!platform->renderer_.Initialize()) return nullptr;
    // A window made hidden for screenshots still draws every frame.
    platform->visible_ = true;
    platform->lastInput_ = SteadySeconds();
    // Any timeout other than NeverSleep hands control back to the system's own screen saver
    // settings; the number itself is not applied.
    Device::SetSleepHandler([](int timeout) {
        if (timeout == Device::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    });
    SdlPlatform* self = platform.get();
    // Only records the request. Render writes the file with the next visible frame, so true means
    // accepted, not saved, and a second request before that frame replaces the first. Factors
    // below 1 become 1.
    Device::SetScreenshotHandler([self](const std::string& path, int factor) {
        self->pendingShot_ = path;
        self->pendingShotFactor_ = std::max(1, factor);
        return true;
    });
    return platform;
}

// Defined here because Handles is complete only in this file, and destroying it requires the full
// type.
SdlPlatform::~SdlPlatform() = default;

// ImGui is set up the first time the overlay is shown and then kept: hiding it only clears the
// flag, so showing it again costs nothing and keeps the panels' state.
void SdlPlatform::SetDeveloperOverlay(bool shown) {
    overlayShown_ = shown;
    if (!shown || overlayReady_) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(handles_->window, handles_->context);
    // The GLSL version has to match the context made in Create: ES 3.0 takes 300 es and core 3.3
    // takes 330 core.
    ImGui_ImplOpenGL3_Init(es_ ? "#version 300 es" : "#version 330 core");
    handles_->imgui = true;
    overlayReady_ = true;
}

void SdlPlatform::SetIcon(const std::vector<uint8_t>& rgba, int size) {
    // Four bytes per pixel, so a 64-pixel icon needs at least 16384 bytes; a shorter buffer is
    // ignored because SDL would read past its end. The cast comes first so that the product is
    // computed in size_t rather than int.
    if (size <= 0 || rgba.size() < static_cast<size_t>(size) * size * 4) return;
    // SDL copies the pixels; the surface only borrows them for this call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32,
                                                           size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::Warning("platform", "cannot make the window's icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(handles_->window, icon);
    SDL_FreeSurface(icon);
}

// True when at least 64x64 units of the window, or all of a smaller window, lie on a single
// display. On a display 1920 wide starting at 0, a 540-wide window at x 1900 shows only 20 units
// and is rejected. Overlaps on different displays are not added together.
bool SdlPlatform::OnSomeDisplay(const ScreenRect& window, const std::vector<ScreenRect>& displays) {
    const int needW = std::min(64, window.width), needH = std::min(64, window.height);
    for (const ScreenRect& d : displays) {
        // The overlap is the nearer right edge minus the farther left edge, and it turns negative
        // when the two are apart. The explicit test against 0 below keeps an empty window, whose
        // needed size would be 0, from passing.
        const int w = std::min(window.x + window.width, d.x + d.width) - std::max(window.x, d.x);
        const int h = std::min(window.y + window.height, d.y + d.height) - std::max(window.y, d.y);
        if (w >= needW && h >= needH && w > 0 && h > 0) return true;
    }
    return false;
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // The place must be noted before the switch, because afterwards SDL reports the fullscreen
    // window's geometry. fullscreen_ changes only on success, so a refused switch leaves the state
    // as it was.
    if (fullscreen) NoteWindowed();
    if (SDL_SetWindowFullscreen(handles_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("platform", "cannot {} fullscreen: {}", fullscreen ? "go" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    Log::Info("platform", "fullscreen {}", fullscreen ? "on" : "off");
}

// Refreshes the remembered place only while the window is in its ordinary state. Fullscreen,
// minimised and maximised geometry is skipped, so windowed_ keeps the size to return to.
void SdlPlatform::NoteWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(handles_->window);
    if (fullscreen_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    SDL_GetWindowPosition(handles_->window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(handles_->window, &windowed_.width, &windowed_.height);
}

// Reports the last ordinary window rectangle even while fullscreen, with the mode as a separate
// flag, so that both can be restored.
WindowPlacement SdlPlatform::Placement() const {
    WindowPlacement placement;
    placement.x = windowed_.x;
    placement.y = windowed_.y;
    placement.width = windowed_.width;
    placement.height = windowed_.height;
    placement.fullscreen = fullscreen_;
    return placement;
}

// Gives pixels, which on a high-density display exceed the window's own units: a 540-wide window
// may have a 1080-wide drawable.
void SdlPlatform::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(handles_->window, &width, &height);
}

// Passing a null event leaves whatever arrives in the queue, so the next PollEvents still sees it.
// Returns early as soon as there is one, and otherwise after about ms milliseconds.
void SdlPlatform::WaitForEvents(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

void SdlPlatform::ApplyMinimumSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(handles_->window, &w, &h);
    // The window's present shape picks the limits: wider than tall uses the landscape pair if both
    // its values are set, anything else the portrait pair. Run again on each size change, since a
    // resize can flip the shape.
    const bool landscape = w > h && minLandscapeWidth_ > 0 && minLandscapeHeight_ > 0;
    const int minW = landscape ? minLandscapeWidth_ : minWidth_, minH = landscape ? minLandscapeHeight_ : minHeight_;
    if (minW > 0 && minH > 0) SDL_SetWindowMinimumSize(handles_->window, minW, minH);
}

// Finds the largest 9:16 window within nine tenths of the display, at most 1920 tall. For
// 1920x1080 the room is 1728x972, so the height is 972 and the width 546 after integer division.
// The floor of 320 is applied last and wins even when the display has less room.
void SdlPlatform::FitPortrait(int displayWidth, int displayHeight, int& width, int& height) {
    const int roomW = displayWidth * 9 / 10, roomH = displayHeight * 9 / 10;
    height = std::min({1920, roomH, roomW * 16 / 9});
    height = std::max(height, 320);
    width = height * 9 / 16;
}

int SdlPlatform::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(handles_->window);
    // SDL reports a rate of 0 when it does not know it, so 60 stands in for that as well as for a
    // failed query. A window with no display index is measured on display 0.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

namespace {
// Fixes the names of the keys listed here and leaves the others to SDL, which gives an empty
// string for a key it has no name for. Key down and key up both come through here, so a press and
// its release always carry the same name.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_AC_BACK: return "Escape";  // the phone's back button
        case SDLK_F1: return "F1";
        case SDLK_F12: return "F12";
        default: break;
    }
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

// Null marks a button the game does not receive, and the caller then pushes nothing.
const char* PadButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_B: return "PadB";
        case SDL_CONTROLLER_BUTTON_X: return "PadX";
        case SDL_CONTROLLER_BUTTON_Y: return "PadY";
        case SDL_CONTROLLER_BUTTON_START: return "PadStart";
        case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PadLeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PadRightShoulder";
        default: return nullptr;
    }
}

// Covers the two sticks only; trigger axes give null and are dropped by the caller.
const char* PadAxisName(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "PadLeftX";
        case SDL_CONTROLLER_AXIS_LEFTY: return "PadLeftY";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "PadRightX";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "PadRightY";
        default: return nullptr;
    }
}
}  // namespace

void SdlPlatform::PollEvents(World&) {
    Input::BeginFrame();
    int w = 0, h = 0;
    SDL_GetWindowSize(handles_->window, &w, &h);
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    // SDL gives mouse positions in window units, while the canvas is sized in pixels. With a
    // 540-wide window and a 1080-wide drawable, sx is 2 and a click at x 100 becomes 200. A
    // zero-sized window falls back to 1 to avoid dividing by zero.
    const float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    Canvas::SetScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    // Input queued by other callers goes in ahead of what SDL has waiting, and the queues are
    // emptied so that it is delivered once.
    for (const PointerEvent& event : queued_) Input::PushPointer(event);
    queued_.clear();
    for (std::string& key : queuedKeys_) Input::PushKey(std::move(key));
    queuedKeys_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION: case SDL_KEYDOWN: case SDL_KEYUP:
                // Recorded before the overlay or a shortcut can swallow the event, so using the
                // developer panels also counts as activity.
                lastInput_ = SteadySeconds();
                break;
            default: break;
        }
        if (overlayReady_ && overlayShown_) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            const ImGuiIO& io = ImGui::GetIO();
            const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                                 e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
            // Events the overlay wants stop here, before the shortcuts and the game see them. Key
            // releases still pass, so a key pressed before the overlay took the keyboard does not
            // stay held in the game.
            if ((pointer && io.WantCaptureMouse) || ((e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard))
                continue;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
            SetDeveloperOverlay(!overlayShown_);
            continue;
        }
        // The desktop's conventions for fullscreen: F11, and Alt+Enter.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
            SetFullscreen(!fullscreen_);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: visible_ = false; [[fallthrough]];
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Releases after this point go to another window, so anything still held
                        // is let go now, before the pause is announced.
                        Input::ReleaseAll();
                        // focused_ makes the callback fire once per change: minimising can send
                        // both a minimised and a focus-lost event, and the second finds it already
                        // false.
                        if (focused_ && onPauseChange) onPauseChange(true);
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_MOVED: NoteWindowed(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        ApplyMinimumSize();
                        NoteWindowed();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED: visible_ = true; [[fallthrough]];
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // The mirror of the case above: several of these events may arrive
                        // together, but only the first one resumes the game.
                        if (!focused_ && onPauseChange) onPauseChange(false);
                        focused_ = true;
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also turns touches into mouse events. Without this test one finger would
                // arrive twice, as pointer 0 here and again under its own id below.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Input::PushPointer({0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                    {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}});
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only as a drag, with the left button held; plain hovering is not
                // passed on.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                Input::PushPointer({0, PointerPhase::Move,
                                    {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                // Pointer 0 belongs to the mouse, so fingers start at 1: finger id 0 becomes 1 and
                // id 2345 becomes 346. Touch positions arrive as fractions of the window, so they
                // are multiplied by the drawable size and not by sx and sy.
                Input::PushPointer({1 + static_cast<int>(e.tfinger.fingerId % 1000), phase,
                                    {e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)}});
                break;
            }
            case SDL_KEYDOWN:
                // The system's auto-repeat is dropped, so holding a key down gives one press.
                if (!e.key.repeat) Input::PushKey(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP: Input::KeyUp(KeyName(e.key.keysym.sym)); break;
            case SDL_MOUSEWHEEL: {
                const float notches = static_cast<float>(e.wheel.y);
                // With flipped (natural) scrolling SDL delivers the value already negated;
                // negating it again gives the same sign for the same wheel movement on either
                // setting.
                Input::PushScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                break;
            }
            // SDL sends this for controllers already connected at the start as well, so no
            // separate scan is needed. In this event the number is a device index, which is what
            // SDL_GameControllerOpen takes.
            case SDL_CONTROLLERDEVICEADDED:
                // Kept open for the whole run; SDL closes them at shutdown.
                if (!SDL_GameControllerOpen(e.cdevice.which))
                    Log::Warning("platform", "cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                lastInput_ = SteadySeconds();
                if (const char* name = PadButtonName(e.cbutton.button)) {
                    // Pad buttons take the same path as keys, under their own names, so a press
                    // and a release pair up as they do on the keyboard.
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) Input::PushKey(name);
                    else Input::KeyUp(name);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (const char* name = PadAxisName(e.caxis.axis)) {
                    // The raw range is lopsided: -32768 / 32767 falls just below -1, so the result
                    // is clamped.
                    const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                    // A resting stick drifts a little and must not look like a player. Only beyond
                    // a quarter of its travel, raw 8192 or more either way, does it count as
                    // activity; the axis value is passed on regardless.
                    if (std::abs(value) > 0.25f) lastInput_ = SteadySeconds();
                    Input::SetAxis(name, value);
                }
                break;
            default: break;
        }
    }
}

void SdlPlatform::Render(World& world) {
    // A hidden window draws nothing and also skips the swap, so vsync does not pace the loop
    // meanwhile. A pending screenshot waits until the window is visible again.
    if (!visible_) return;
    DrawFrame(world);
    if (!pendingShot_.empty()) {
        // Emptied before writing, so a screenshot that fails is logged once and not tried again
        // each frame.
        const std::string path = std::exchange(pendingShot_, {});
        if (!WriteScreenshot(world, path, pendingShotFactor_))
            Log::Warning("platform", "cannot write the screenshot {}", path);
        // The screenshot drew into its own target; the window's frame again.
        DrawFrame(world);
    }
    SDL_GL_SwapWindow(handles_->window);
}

// At factor 1 this reads back the frame just drawn, so it must run before the swap. Larger factors
// render again without DrawFrame, which leaves the developer panels out of the picture.
bool SdlPlatform::WriteScreenshot(World& world, const std::string& path, int factor) {
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (factor <= 1) {
        // A screenshot shows the scene at the window's full size, even where
        // the window's frames draw it reduced.
        if (renderer_.SceneReduced()) DrawFrame(world, true);
        return ImageWriter::WritePng(path, w, h, renderer_.ReadPixels(w, h));
    }
    // Drawn again at `factor` times the size into a target of its own, the
    // UI laid out for that size.
    const int bw = w * factor, bh = h * factor;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    // Checked before any GL object exists, so there is nothing to free. With a limit of 16384, a
    // 1080x1920 window fits at factor 4 (4320x7680) but not at factor 10, whose height would be
    // 19200.
    if (bw > limit || bh > limit) return false;
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, bw, bh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, bw, bh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        Canvas::SetScreenSize({static_cast<float>(bw), static_cast<float>(bh)});
        if (onDrawUi) onDrawUi(renderer_, bw, bh);
        renderer_.Render(world, bw, bh, true);
        ok = ImageWriter::WritePng(path, bw, bh, renderer_.ReadPixels(bw, bh));
        // Put back so that pointer input and the next UI layout work in the window's own size
        // again.
        Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    // Runs whether or not the target was complete: the window's framebuffer is bound again for
    // later drawing, and the temporary objects are freed.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

// The UI callback comes before the renderer's pass, and the developer panels come last so that
// they lie on top. It does not swap, which lets callers read the back buffer first.
void SdlPlatform::DrawFrame(World& world, bool fullScene) {
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (onDrawUi) onDrawUi(renderer_, w, h);
    renderer_.Render(world, w, h, fullScene);
    if (overlayReady_ && overlayShown_ && onDrawDeveloperPanels) {
        // Both backends must start their frame before ImGui::NewFrame, which uses the display size
        // and input they supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        onDrawDeveloperPanels();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

// Draws a frame whether or not the window is visible, and reads colour and depth before the swap,
// after which the back buffer's contents are no longer defined.
void SdlPlatform::Capture(World& world, std::vector<uint8_t>& rgba, std::vector<float>& depth) {
    DrawFrame(world);
    int w = 0, h = 0;
    DrawableSize(w, h);
    rgba = renderer_.ReadPixels(w, h);
    depth = renderer_.ReadDepth(w, h);
    SDL_GL_SwapWindow(handles_->window);
}

// Draws and saves at once, ignoring the window's visibility, unlike the handler's request, which
// waits for Render. The scene is drawn at full size and the result of writing the file is
// returned.
bool SdlPlatform::RenderScreenshot(World& world, const std::string& path) {
    DrawFrame(world, true);
    int w = 0, h = 0;
    DrawableSize(w, h);
    // Read before the swap: the front buffer is undefined after it on some drivers.
    std::vector<uint8_t> pixels = renderer_.ReadPixels(w, h);
    SDL_GL_SwapWindow(handles_->window);
    return ImageWriter::WritePng(path, w, h, pixels);
}

}  // namespace engine
