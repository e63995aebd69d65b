/*
 * Keeps the answers and handlers in one process-wide state that the static methods read and write.
 * A value that was set wins; otherwise the safe area is worked out from the screen on each call,
 * and the system description is asked for once and kept.
 */
#include "engine/app/Device.h"

#include <sys/utsname.h>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

struct State {
    std::optional<PixelRect> safeArea;
    std::optional<std::string> operatingSystem;
    int sleepTimeout = Device::SystemSetting;
    std::function<void(int)> sleepHandler;
    std::function<bool(const std::string&, int)> screenshotHandler;
};

State& Current() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static State state;
    return state;
}

std::string Uname() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

}  // namespace

glm::vec2 Device::ScreenSize() { return Canvas::ScreenSize(); }

PixelRect Device::SafeArea() {
    if (Current().safeArea) return *Current().safeArea;
    const glm::vec2 size = ScreenSize();
    // Not stored, so it follows a change of screen size.
    return {0.0f, 0.0f, size.x, size.y};
}

void Device::SetSafeArea(std::optional<PixelRect> area) { Current().safeArea = area; }

std::string Device::OperatingSystem() {
    if (!Current().operatingSystem) Current().operatingSystem = Uname();
    return *Current().operatingSystem;
}

void Device::SetOperatingSystem(std::string description) { Current().operatingSystem = std::move(description); }

int Device::SleepTimeout() { return Current().sleepTimeout; }

void Device::SetSleepTimeout(int timeout) {
    // Stored before the handler runs, so a handler that reads SleepTimeout sees the new value.
    Current().sleepTimeout = timeout;
    if (Current().sleepHandler) Current().sleepHandler(timeout);
}

// A timeout set earlier is not replayed to the new handler.
void Device::SetSleepHandler(std::function<void(int)> handler) { Current().sleepHandler = std::move(handler); }

bool Device::CaptureScreenshot(const std::string& path, int factor) {
    if (!Current().screenshotHandler) {
        Log::Warning("device", "no screen to take a screenshot of; {} is not written", path);
        return false;
    }
    return Current().screenshotHandler(path, factor);
}

void Device::SetScreenshotHandler(std::function<bool(const std::string&, int)> handler) {
    Current().screenshotHandler = std::move(handler);
}

// Drops both handlers too, so they must be set again afterwards.
void Device::Reset() { Current() = State{}; }

}  // namespace engine
