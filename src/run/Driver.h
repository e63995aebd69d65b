// `stratum drive`: the real game scene, headless, driven by one JSON object
// per line and answered by one JSON object per line, for end-to-end tests and
// bots. Every reply carries "ok"; a request that cannot be carried out is
// answered {"ok":false,"error":"..."} and the game goes on. Input requests
// (tap, click, drag, key) go through the same input path as a player's
// touches and run the frames that deliver them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "shell/GameAssets.h"

namespace engine {
class Application;
class World;
}  // namespace engine

namespace stratum {

class ServiceClients;

struct DriverOptions {
    // The settings store: in memory when ephemeral, else the SQLite file in
    // dataDir.
    bool ephemeral = false;
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    std::string startLevel;  // a level's name to start on; empty: the saved one
    bool watch = false;      // reload the designer data when its files change
    // The headless screen, pixels; 0 x 0: the canvas's reference resolution
    // (portrait 1080 x 1920).
    int width = 0, height = 0;
};

// Where a driver's touches and keys enter a game it does not own (the web
// page's live scene), delivered at the next frame's input step as the
// window's own are.
struct DriverInput {
    std::function<void(const engine::PointerEvent&)> pointer;
    std::function<void(std::string key)> key;
};

class Driver {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    // The longest step one request may ask for, real seconds, so a typo
    // cannot hang the caller.
    static constexpr double MaxStepSeconds = 24.0 * 3600.0;
    // The most frames one step by frames may run: a day of 1/60 s frames,
    // the same bound as a step by seconds.
    static constexpr double MaxStepFrames = MaxStepSeconds * 60.0;
    // The longest move one drag may make, window pixels.
    static constexpr double MaxDragPixels = 100000.0;
    // The longest request line, bytes; a longer one is answered with an error.
    static constexpr std::size_t MaxLineBytes = 1 << 20;
    // Frames a drag takes from press to release.
    static constexpr int DragFrames = 7;

    // Builds the scene "Main" from `assets`, which must outlive the driver.
    Driver(const GameAssets& assets, const DriverOptions& options);
    // Drives a running game: `world`, its `app` and `clients` belong to the
    // caller and outlive the driver, which neither quits nor saves on its
    // way out.
    Driver(engine::World& world, engine::Application& app, ServiceClients& clients, DriverInput input);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // One request line in, one reply out.
    nlohmann::json Handle(std::string_view line);
    // After a quit: the game has saved and takes no more requests.
    bool Finished() const;

    // Answers line after line until quit, the end of the input or a stop
    // signal (all three save and quit), each reply on its own line, flushed.
    // Returns the exit code.
    int Run(std::istream& in, std::ostream& out);
    // The same, reading the file descriptor (stdin) beside the stop signals'
    // wake-up, so a signal ends even a blocked read.
    int Run(int inputFd, std::ostream& out);

    engine::World& world() { return *world_; }

private:
    struct Recorders;

    // What both kinds of driver do once their game exists.
    void Begin();
    nlohmann::json Dispatch(const nlohmann::json& request);
    // Handles one line and writes its reply; false once nobody reads them.
    bool Answer(std::string line, std::ostream& out);
    // Writes one reply line, flushed; false once nobody reads them.
    bool Reply(const nlohmann::json& reply, std::ostream& out);
    // Quits (saving) unless done already; the exit code.
    int Stop();
    // One handler per op; each takes the whole request.
    nlohmann::json Step(const nlohmann::json& request);
    nlohmann::json Tap(const nlohmann::json& request);
    nlohmann::json Click(const nlohmann::json& request);
    nlohmann::json Drag(const nlohmann::json& request);
    nlohmann::json Key(const nlohmann::json& request);
    nlohmann::json Pause(const nlohmann::json& request);
    nlohmann::json Resume(const nlohmann::json& request);
    nlohmann::json Quit(const nlohmann::json& request);
    nlohmann::json State(const nlohmann::json& request);
    nlohmann::json Prefs(const nlohmann::json& request);
    nlohmann::json Sounds(const nlohmann::json& request);
    nlohmann::json Events(const nlohmann::json& request);
    nlohmann::json List(const nlohmann::json& request);
    nlohmann::json Ads(const nlohmann::json& request);
    // Queues a press and release at `pixel` and runs the frame that delivers it.
    void Touch(glm::vec2 pixel);
    // Runs `frames` frames of `seconds` real seconds each; the frames run,
    // fewer after a quit or a stop signal.
    long RunFrames(long frames, double seconds);

    // What a headless driver owns, the clients first so they outlive the
    // World whose objects use them; empty when it drives a running game.
    std::unique_ptr<ServiceClients> ownedClients_;
    std::unique_ptr<engine::World> ownedWorld_;
    std::unique_ptr<engine::Application> ownedApp_;
    ServiceClients* clients_ = nullptr;
    engine::World* world_ = nullptr;
    engine::Application* app_ = nullptr;
    DriverInput input_;
    std::unique_ptr<Recorders> recorders_;
};

}  // namespace stratum
