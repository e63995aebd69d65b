#include "engine/app/UrlOpener.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct State {
    std::function<void(const std::string&)> handler;
    std::string last;
};

State& Current() {
    static State state;
    // Each test's World starts with no link opened; the handler stays (it
    // belongs to the window, not to a World).
    static const bool resetWithWorld = (World::OnReset().Subscribe([] { state.last.clear(); }), true);
    (void)resetWithWorld;
    return state;
}

}  // namespace

bool UrlOpener::IsSafe(const std::string& url) {
    if (url.empty()) return false;
    for (const char c : url)
        if (c <= ' ' || c > '~') return false;
    return true;
}

void UrlOpener::Open(const std::string& url) {
    State& state = Current();
    if (!IsSafe(url)) {
        Log::Warning("device", "refusing to open a link with spaces or control characters");
        return;
    }
    state.last = url;
    Log::Info("device", "opening {}", url);
    if (state.handler) state.handler(url);
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> handler) { Current().handler = std::move(handler); }

const std::string& UrlOpener::LastOpened() { return Current().last; }

}  // namespace engine
