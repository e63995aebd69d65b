#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/log/Log.h"

// window.stratum.safeArea (top, right, bottom, left; CSS pixels) times the
// device pixel ratio; `side` counts from the top, clockwise.
EM_JS(float, stratum_safe_inset, (int side), {
    const area = (window.stratum && window.stratum.safeArea) || [0, 0, 0, 0];
    return (area[side] || 0) * (window.devicePixelRatio || 1);
});

// The page's hooks for the canvas's minimum (stratum-page.js): measure the
// window now, and hold the canvas at width x height drawable pixels (0: fill
// the window).
EM_JS(void, stratum_fit_canvas, (), { window.stratum.fitCanvas(); });
EM_JS(void, stratum_hold_canvas, (int width, int height), { window.stratum.holdCanvas(width, height); });

namespace engine {
namespace {

std::function<void()>& FrameCallback() {
    static std::function<void()> frame;
    return frame;
}

std::function<std::string(std::string_view)>& DriveCallback() {
    static std::function<std::string(std::string_view)> drive;
    return drive;
}

std::function<void(bool)>& PauseCallback() {
    static std::function<void(bool)> pause;
    return pause;
}

std::function<WebPage::Size(WebPage::Size)>& MinimumCallback() {
    static std::function<WebPage::Size(WebPage::Size)> minimum;
    return minimum;
}

void OneFrame() {
    // An exception that escaped the frame would stop the browser's loop for good.
    try {
        if (FrameCallback()) FrameCallback()();
    } catch (const std::exception& e) {
        Log::Error("page", "a frame failed: {}", e.what());
    }
}

}  // namespace

void WebPage::RunFrames(std::function<void()> frame) {
    FrameCallback() = std::move(frame);
    // 0 frames a second: the browser's own frame callback paces the loop.
    emscripten_set_main_loop(OneFrame, 0, 0);
}

void WebPage::SetDriver(std::function<std::string(std::string_view)> drive) { DriveCallback() = std::move(drive); }

void WebPage::SetPauseHandler(std::function<void(bool)> pause) { PauseCallback() = std::move(pause); }

double WebPage::Now() { return emscripten_get_now() / 1000.0; }

WebPage::Insets WebPage::SafeInsets() {
    return {stratum_safe_inset(0), stratum_safe_inset(1), stratum_safe_inset(2), stratum_safe_inset(3)};
}

void WebPage::KeepCanvasAtLeast(std::function<Size(Size)> minimum) {
    MinimumCallback() = std::move(minimum);
    stratum_fit_canvas();
}

}  // namespace engine

// The page's side of the seams above, called from JavaScript (stratum-page.js).
extern "C" {

// One request line in; the reply line, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* stratum_drive(const char* line) {
    static std::string reply;
    auto& drive = engine::DriveCallback();
    reply = drive ? drive(line ? line : "") : R"({"ok":false,"error":"the game has not started"})";
    return reply.c_str();
}

// The window's inside in drawable pixels, at start and on every resize.
EMSCRIPTEN_KEEPALIVE void stratum_viewport(int width, int height) {
    const auto& minimum = engine::MinimumCallback();
    const engine::WebPage::Size least = minimum ? minimum({width, height}) : engine::WebPage::Size{};
    const bool below = width < least.width || height < least.height;
    stratum_hold_canvas(below ? least.width : 0, below ? least.height : 0);
}

EMSCRIPTEN_KEEPALIVE void stratum_pause(int paused) {
    if (auto& pause = engine::PauseCallback()) pause(paused != 0);
}

}  // extern "C"
