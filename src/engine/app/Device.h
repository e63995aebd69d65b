// What the game asks of the device it runs on: the screen's size and safe
// area, the operating-system description, the sleep time-out and
// screenshots. The window's platform answers on desktop (and would on a
// phone); headless runs keep the defaults, and tests set the answers.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {

// Pixels, origin at the screen's bottom-left.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class Device {
public:
    // Sleep time-out values with a meaning of their own; any other is seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // The drawable screen (the window on desktop), pixels.
    static glm::vec2 ScreenSize();
    // The part of the screen clear of notches and rounded corners; the whole
    // screen unless the platform or a test says otherwise.
    static PixelRect SafeArea();
    static void SetSafeArea(std::optional<PixelRect> area);

    // As the platform describes itself ("Linux 6.1.0-13 x86_64"; on Android
    // it carries "API-29").
    static std::string OperatingSystem();
    static void SetOperatingSystem(std::string description);

    static int SleepTimeout();
    // Passed on to the platform (the screen saver on desktop).
    static void SetSleepTimeout(int timeout);
    static void SetSleepHandler(std::function<void(int timeout)> handler);

    // Asks for the next drawn frame to be saved as PNG at `factor` times the
    // screen's resolution; false when nothing can take screenshots.
    static bool CaptureScreenshot(const std::string& path, int factor);
    static void SetScreenshotHandler(std::function<bool(const std::string& path, int factor)> handler);

    // Every answer back to its default (tests).
    static void Reset();
};

}  // namespace engine
