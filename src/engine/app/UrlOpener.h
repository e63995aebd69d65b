// Opening a web or store link with the device's own handler. The desktop
// window plugs in SDL's opener; headless runs only log and remember the link,
// so tests and the driver can see what would have been opened.
#pragma once

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
public:
    // Hands `url` to the handler; the game checks no result. A link with
    // characters outside printable ASCII (spaces and controls included) is
    // refused and logged, so it can never be split into more than one
    // argument on the way to the system.
    static void Open(const std::string& url);
    // Empty: back to logging only.
    static void SetHandler(std::function<void(const std::string&)> handler);
    // The last link given to Open that was not refused; empty before.
    static const std::string& LastOpened();
    // Printable ASCII without spaces, and not empty.
    static bool IsSafe(const std::string& url);
};

}  // namespace engine
