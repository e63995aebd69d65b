/*
 * Plays the game on behalf of a program that sends one JSON request per line and gets one JSON
 * reply per line. Run reads lines and passes each to Answer; Handle checks and parses it, Dispatch
 * picks the handler by its "op", and Reply prints the result. Handlers that act on the game queue
 * pointer or key events and then run frames, since input takes effect only in a frame; the others
 * read the world, its store or the outbox. The game is either built here without a window or
 * borrowed from a caller, and the handlers use the same pointers for both. Stop quits a game still
 * running and turns the outcome of the last save into the exit code.
 */
#include "run/Driver.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include "audio/DesktopVibratorBridge.h"
#include "audio/MixerAudioManager.h"
#include "audio/VibrationAndroid.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Random.h"
#include "engine/data/JsonShape.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiPreferences.h"
#include "run/AdsControl.h"
#include "run/GameState.h"
#include "run/HeadlessPlatform.h"
#include "run/Session.h"
#include "run/TouchPoints.h"
#include "shell/GameScene.h"
#include "shell/ServiceClients.h"
#include "ui/Notification.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

using nlohmann::json;

constexpr std::string_view kTag = "driver";

// The common shape of a refusal. Handle adds the request's id afterwards, so handlers need not
// echo it.
json Error(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

// Shared by the descriptor loop, which gives up on a line before its end has come, and by Handle,
// which measures a whole line.
json LineTooLong() {
    return Error(fmt::format("a request line holds at most {} bytes", Driver::MaxLineBytes));
}

json Ok() {
    return {{"ok", true}};
}

json TimeJson(const engine::World& world) {
    const engine::Clock& clock = world.clock();
    return {{"game", clock.GameTime()}, {"real", clock.RealTime()}, {"frames", clock.FrameCount()}};
}

// A finite number field, or nullopt when absent; `bad` says when it is there
// but not a number.
std::optional<double> NumberField(const json& request, const char* name, bool& bad) {
    // `bad` is set here but never cleared, so a handler can read several fields and test it once.
    // A null or a number in quotes counts as bad, not as absent.
    const auto it = request.find(name);
    if (it == request.end()) return std::nullopt;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        bad = true;
        return std::nullopt;
    }
    return it->get<double>();
}

// The Button that takes the object's clicks: its own or its nearest parent's.
const engine::Button* ButtonOf(const engine::GameObject& object) {
    // Starts at the object itself, so its own button wins over a parent's; the label inside a
    // button leads to that button.
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* button = t->gameObject().GetComponent<engine::Button>()) return button;
    return nullptr;
}

// Every shown button and slider of the top window, the current screen, the top bar and
// an ad on screen, by name (each is named after the field that holds it),
// with its path.
json ClickableJson(engine::World& world) {
    json list = json::array();
    // A std::function, because the lambda has to call itself for the children. Parents come before
    // their children in the list.
    const std::function<void(engine::GameObject&, const char*)> add = [&](engine::GameObject& object,
                                                                          const char* where) {
        // A hidden object ends the walk here, and its whole subtree is left out with it.
        if (!object.ActiveInHierarchy()) return;
        // Where a click would touch it (window pixels), for callers that
        // touch the screen themselves, such as a browser test.
        const auto place = [&world, &object](json entry) {
            // Without a touchable pixel the entry is still listed, just without x and y.
            if (const TouchPoints::Result touch = TouchPoints::Widget(world, object); touch.pixel) {
                entry["x"] = touch.pixel->x;
                entry["y"] = touch.pixel->y;
            }
            return entry;
        };
        // A button that is enabled but not interactable is listed too, with the flag false. An
        // object with both a button and a slider gets two entries.
        if (const auto* button = object.GetComponent<engine::Button>(); button && button->Enabled())
            list.push_back(place({{"name", object.Name()},
                                  {"path", object.Path()},
                                  {"in", where},
                                  {"interactable", button->IsInteractable()}}));
        // A slider is set by a click (its value goes to where it is pressed) or a drag.
        if (const auto* slider = object.GetComponent<engine::Scrollbar>(); slider && slider->Enabled())
            list.push_back(place({{"name", object.Name()},
                                  {"path", object.Path()},
                                  {"in", where},
                                  {"interactable", true},
                                  {"value", slider->Value()}}));
        for (engine::Transform* child : object.transform().Children()) add(child->gameObject(), where);
    };
    if (Korvel::UI::UIManager::HasInstance()) {
        const Korvel::UI::UIManager& ui = Korvel::UI::UIManager::Instance();
        // The top window is the last of the stack; windows beneath it are not listed.
        if (!ui.Windows().empty())
            if (engine::GameObject* top = ui.Windows().back().obj.Get()) add(*top, "window");
        if (engine::GameObject* screen = ui.CurrentScreen()) add(*screen, "screen");
    }
    if (engine::GameObject* bar = TouchPoints::Find(world, "UpBar")) add(*bar, "topBar");
    // An ad on screen covers everything; its close button is the way back.
    if (engine::GameObject* ad = TouchPoints::Find(world, "AdPanel")) add(*ad, "ad");
    return list;
}

json HitJson(engine::World& world, glm::vec2 pixel) {
    const engine::GameObject* hit = engine::EventSystem::Raycast(world, pixel);
    return hit ? json(hit->Path()) : json(nullptr);
}

// What the screen and window manager shows: the current screen, the window
// stack top first, and the notification's text while it is up (else null).
json UiJson(const engine::World& world) {
    // Without a manager the whole "ui" value of the state is null, which a caller can tell from a
    // manager that shows no screen.
    const auto* manager = world.FindObjectOfType<Korvel::UI::UIManager>();
    if (!manager) return nullptr;
    const engine::GameObject* screen = manager->CurrentScreen();
    json windows = json::array();
    const auto& stack = manager->Windows();
    // An entry whose object is gone is reported as null, so the list keeps the stack's length and
    // order.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        windows.push_back(it->obj ? json(it->obj->Name()) : json(nullptr));
    const Korvel::UI::Notification* note = manager->notification.Get();
    const bool noteShown = note && note->gameObject().ActiveInHierarchy();
    const auto* root = manager->gameObject().GetComponent<engine::CanvasGroup>();
    // A manager without a CanvasGroup has nothing to block input with, so it counts as
    // interactable.
    return {{"screen", screen ? json(screen->Name()) : json(nullptr)},
            {"windows", std::move(windows)},
            {"notification", noteShown ? json(note->Text()) : json(nullptr)},
            {"interactable", !root || root->interactable}};
}

// The player's settings as the running game applies them: the UI's text
// scale and motion, and what each mixer's master group is at (0 muted).
json SettingsJson(const engine::World& world) {
    json settings = {{"textScale", engine::UiPreferences::TextScale()},
                     {"reducedMotion", engine::UiPreferences::ReducedMotion()}};
    // Gains are left out when there is no audio manager or mixer; an absent field therefore means
    // unknown, while 0 means muted.
    const auto* audio = world.FindObjectOfType<Korvel::Audio::MixerAudioManager>();
    if (!audio) return settings;
    settings["soundWhileHidden"] = audio->PlaysWhileHidden();
    if (audio->soundMixer) settings["soundGain"] = audio->soundMixer->GroupVolume(0);
    if (audio->musicMixer) settings["musicGain"] = audio->musicMixer->GroupVolume(0);
    return settings;
}

}  // namespace

// What the driver remembers between two events requests. The bridge is a shared pointer because
// Begin also hands it to the vibration code.
struct Driver::Recorders {
    int64_t lastEvent = 0;  // the outbox row the events op reported last
    // The vibrator plug-in of a headless game: it records, nothing shakes.
    std::shared_ptr<Korvel::Vibrate::DesktopVibratorBridge> vibrations =
        std::make_shared<Korvel::Vibrate::DesktopVibratorBridge>();
};

// Builds a whole game without a window. The owned pointers keep its parts alive, and the plain
// pointers beside them are what the handlers use, just as with a borrowed game. An ephemeral game
// gives its service clients no directory and opens no settings store.
Driver::Driver(const GameAssets& assets, const DriverOptions& options)
    : ownedClients_(std::make_unique<ServiceClients>(
          options.ephemeral ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir), assets.services)),
      ownedWorld_(std::make_unique<engine::World>()),
      clients_(ownedClients_.get()),
      world_(ownedWorld_.get()),
      recorders_(std::make_unique<Recorders>()) {
    // Seeded before the scene loads, so random numbers drawn during loading follow from the seed
    // as well.
    if (options.seed) engine::Random::Seed(*options.seed);
    // After the World, which sets the reference resolution.
    if (options.width > 0 && options.height > 0)
        engine::Canvas::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    // The store is opened before the scene is loaded further down. A failure is logged and the
    // game starts all the same.
    if (!options.ephemeral) {
        if (const std::error_code error = Session::OpenStore(*world_, options.dataDir))
            engine::Log::Warning(kTag, "cannot create {}: {}", options.dataDir.string(), error.message());
    }
    auto platform = std::make_unique<HeadlessPlatform>();
    // Taken before the platform is moved into the application. The two callbacks below hold this
    // plain pointer, so they must not be called once the application has released its platform.
    HeadlessPlatform* headless = platform.get();
    input_.pointer = [headless](const engine::PointerEvent& event) { headless->QueuePointer(event); };
    input_.key = [headless](std::string key) { headless->QueueKey(std::move(key)); };
    ownedApp_ = std::make_unique<engine::Application>(*world_, std::move(platform));
    app_ = ownedApp_.get();
    Begin();
    // Tests reach levels with the developer's P key.
    GameScene::Register(*world_, assets, clients_, {}, {true, options.startLevel, options.watch});
    // The scene is loaded by name, so it has to be registered first.
    world_->LoadScene(GameScene::Name);
}

// Borrows a game that runs elsewhere: the world, application and clients must outlive the driver.
// `ownedApp_` stays null, so the destructor does not quit the game.
Driver::Driver(engine::World& world, engine::Application& app, ServiceClients& clients, DriverInput input)
    : clients_(&clients), world_(&world), app_(&app), input_(std::move(input)),
      recorders_(std::make_unique<Recorders>()) {
    Begin();
}

void Driver::Begin() {
    // Both constructors come through here, so a borrowed game's vibrations go to the recorder as
    // well.
    Korvel::Vibrate::VibrationAndroid::SetBridge(recorders_->vibrations);
    // What the events op reports begins with this run.
    const auto earlier = clients_->outbox().ReadAfter(0);
    // Relies on the rows coming in rising order of id. If the last earlier row is 41, the first
    // events request reports rows above 41.
    if (!earlier.empty()) recorders_->lastEvent = earlier.back().id;
}

Driver::~Driver() {
    // A game of its own saves on the way out however the driver ends.
    if (ownedApp_) ownedApp_->Quit();
}

bool Driver::Finished() const {
    return app_->HasQuit();
}

bool Driver::Answer(std::string line, std::ostream& out) {
    // Lines may end in CR LF; the reader has already removed the line feed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Reply(Handle(line), out);
}

// The reply is dumped without indentation, and JSON escapes line breaks inside strings, so each
// reply fills exactly one line. False means the output has failed and the caller should leave its
// loop.
bool Driver::Reply(const json& reply, std::ostream& out) {
    // Text the caller sent (an unknown op, say) may not be UTF-8.
    out << reply.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // A caller that waits for this reply before sending its next request would hang if the text
    // stayed in the buffer.
    out.flush();
    // Nobody reads the replies any more: save and stop.
    return static_cast<bool>(out);
}

int Driver::Stop() {
    if (engine::StopSignals::Raised())
        engine::Log::Info(kTag, "signal {}: saving and stopping", engine::StopSignals::Signal());
    // Skipped when a quit request or the game itself has already ended it. The flush result is
    // read afterwards because quitting is what makes the last save.
    if (!Finished()) app_->Quit();
    // A last save that did not reach the disk is not a clean exit.
    return world_->store().LastFlushSucceeded() ? 0 : 2;
}

// The stream version blocks in getline, so a stop signal is looked at between lines. An over-long
// line is read whole here and refused by Handle.
int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!Finished() && !engine::StopSignals::Raised() && std::getline(in, line)) {
        if (!Answer(std::move(line), out)) break;
    }
    return Stop();
}

// The descriptor version waits in poll, where a stop signal can wake it. `pending` holds bytes
// read but not yet answered. Each pass of the loop drops the rest of a refused line, answers one
// line, refuses one, or waits for more input.
int Driver::Run(int inputFd, std::ostream& out) {
    std::string pending;
    char buffer[64 * 1024];
    bool open = true;
    // The rest of an over-long line, already answered, is dropped up to its
    // newline: one reply per line, whatever its length.
    bool skipping = false;
    while (open && !Finished() && !engine::StopSignals::Raised()) {
        if (skipping) {
            const std::size_t end = pending.find('\n');
            // With "aaa\n{...}" pending, the newline is at 3, so four bytes go and the next
            // request stays. Without a newline everything goes and skipping continues with the
            // next read.
            pending.erase(0, end == std::string::npos ? std::string::npos : end + 1);
            skipping = end == std::string::npos;
        }
        // A line already read is answered before reading more.
        if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!Answer(std::move(line), out)) break;
            // One read can bring several lines. Going back to the loop's test after each means
            // that lines queued behind a quit are not answered.
            continue;
        }
        // One byte more for the carriage return Answer strips.
        if (pending.size() > MaxLineBytes + 1) {
            // No newline has come yet, so the line can already be refused; one that arrived
            // complete is left for Handle to measure. Clearing keeps `pending` from growing beyond
            // the limit by more than about one read buffer.
            pending.clear();
            skipping = true;
            if (!Reply(LineTooLong(), out)) break;
            continue;
        }
        // The wait has no timeout, so a signal needs a descriptor of its own to end it. If there
        // is none (a negative number), only the input is polled.
        pollfd fds[2] = {{inputFd, POLLIN, 0}, {engine::StopSignals::WakeFd(), POLLIN, 0}};
        const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Tested before the input, so a stop signal wins over requests that are waiting to be
        // read.
        if (count == 2 && fds[1].revents) break;
        const ssize_t got = read(inputFd, buffer, sizeof buffer);
        // Interrupted, or nothing to read after all: neither is the end of the input, so the loop
        // checks for a stop and polls again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            // Zero bytes is the end of the input and a negative count a real error. Both leave
            // `pending` as it is, so an unfinished last line can be answered after the loop.
            open = false;
        } else {
            pending.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // A last line without its newline still counts.
    if (!open && !skipping && !pending.empty() && !Finished() && !engine::StopSignals::Raised()) Answer(std::move(pending), out);
    return Stop();
}

// The checks on size and shape work on the raw text, before the parser builds anything from it.
// Refusals up to and including a parse error carry no id, as there is no parsed object to take it
// from.
json Driver::Handle(std::string_view line) {
    if (line.size() > MaxLineBytes) return LineTooLong();
    const engine::JsonShape shape = engine::JsonShape::Of(line);
    if (shape.TooDeep())
        return Error(fmt::format("a request nests at most {} arrays and objects", engine::JsonShape::MaxDepth));
    // nlohmann would read it as a double and echo a rounded id.
    if (shape.HugeInteger()) return Error("an integer lies between -2^63 and 2^64-1");
    json request;
    try {
        request = json::parse(line);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers no double holds (1e400).
        return Error(fmt::format("malformed JSON: {}", e.what()));
    }
    json reply;
    if (!request.is_object()) {
        reply = Error("a request is a JSON object");
    } else {
        try {
            reply = Dispatch(request);
        } catch (const std::exception& e) {
            // A field of the wrong type that a handler read without checking.
            reply = Error(fmt::format("bad request: {}", e.what()));
        }
        // Added after the handler has run, to successes and errors alike, so a caller can match
        // replies to requests. The id is echoed as it came, whatever its JSON type.
        if (const auto id = request.find("id"); id != request.end()) reply["id"] = *id;
    }
    return reply;
}

json Driver::Dispatch(const json& request) {
    const auto op = request.find("op");
    if (op == request.end() || !op->is_string()) return Error("a request needs \"op\", a string");
    // Once the game has quit even the read-only operations are refused.
    if (Finished()) return Error("the game has quit");

    using Handler = json (Driver::*)(const json&);
    struct Entry {
        std::string_view name;
        Handler handler;
        bool needsFrames;  // refused while paused: a paused game runs no frames
    };
    // Keep the array's size equal to the number of entries. A spare slot would have an empty name
    // and a null handler, and a request with "op" set to "" would match it.
    static constexpr std::array<Entry, 14> kOps{{{"step", &Driver::Step, true},
                                                 {"tap", &Driver::Tap, true},
                                                 {"click", &Driver::Click, true},
                                                 {"drag", &Driver::Drag, true},
                                                 {"key", &Driver::Key, true},
                                                 {"pause", &Driver::Pause, false},
                                                 {"resume", &Driver::Resume, false},
                                                 {"quit", &Driver::Quit, false},
                                                 {"state", &Driver::State, false},
                                                 {"prefs", &Driver::Prefs, false},
                                                 {"sounds", &Driver::Sounds, false},
                                                 {"events", &Driver::Events, false},
                                                 {"ads", &Driver::Ads, false},
                                                 {"list", &Driver::List, false}}};
    const std::string& name = op->get_ref<const std::string&>();
    for (const Entry& entry : kOps) {
        if (entry.name != name) continue;
        // Refused before the handler runs, so no input is queued that would take effect only after
        // a resume.
        if (entry.needsFrames && app_->Paused())
            return Error(fmt::format("{}: the game is paused; resume first", name));
        return (this->*entry.handler)(request);
    }
    return Error(fmt::format("unknown op \"{}\"", name));
}

// Returns the frames really run, which are fewer than asked when the game quits or a stop signal
// arrives. Step compares the two.
long Driver::RunFrames(long frames, double seconds) {
    // A stop signal ends a long step between two frames.
    long ran = 0;
    for (; ran < frames && !Finished() && !engine::StopSignals::Raised(); ++ran) app_->RunFrame(seconds);
    return ran;
}

// Press and release are queued together, so the one frame that follows handles the whole click.
void Driver::Touch(glm::vec2 pixel) {
    input_.pointer({0, engine::PointerPhase::Down, pixel});
    input_.pointer({0, engine::PointerPhase::Up, pixel});
    RunFrames(1, FrameSeconds);
}

json Driver::Step(const json& request) {
    bool bad = false;
    const std::optional<double> seconds = NumberField(request, "seconds", bad);
    const std::optional<double> frames = NumberField(request, "frames", bad);
    // "seconds" takes precedence: when it is given, "frames" and "dt" are ignored, although their
    // types are still checked here.
    const std::optional<double> dt = NumberField(request, "dt", bad);
    if (bad) return Error("step: \"seconds\", \"frames\" and \"dt\" are numbers");

    long count = 0;
    if (seconds) {
        if (*seconds < 0 || *seconds > MaxStepSeconds)
            return Error(fmt::format("step: \"seconds\" lies between 0 and {}", MaxStepSeconds));
        // Whole frames of 1/60 s, then the rest as one shorter frame, so the
        // real time is the one asked for.
        const long whole = static_cast<long>(std::floor(*seconds / FrameSeconds + 1e-6));
        // For 0.11 s the quotient is 6.6, giving 6 frames and a rest of 0.01 s. The small addition
        // above keeps a quotient just under a whole number from losing a frame; the rest can then
        // be slightly negative, which the test below treats as none.
        const double rest = *seconds - static_cast<double>(whole) * FrameSeconds;
        count = RunFrames(whole, FrameSeconds);
        // The short frame is run only if the whole frames all were; a step cut off by a quit or a
        // signal ends there.
        if (rest > 1e-9 && count == whole) count += RunFrames(1, rest);
    } else if (frames) {
        const double step = dt.value_or(FrameSeconds);
        if (*frames < 0 || *frames != std::floor(*frames) || *frames > MaxStepFrames)
            return Error(fmt::format("step: \"frames\" is a whole number from 0 to {}", MaxStepFrames));
        if (step <= 0 || step > 60) return Error("step: \"dt\" lies above 0 and at most 60 real seconds");
        // The count and the frame length can each be in range while their product is not: 100
        // frames of 0.5 s already ask for 50 s.
        if (*frames * step > MaxStepSeconds)
            return Error(fmt::format("step: at most {} real seconds at once", MaxStepSeconds));
        count = RunFrames(static_cast<long>(*frames), step);
    } else {
        return Error("step: give \"seconds\", or \"frames\" (and \"dt\")");
    }
    return {{"ok", true}, {"frames", count}, {"time", TimeJson(*world_)}};
}

json Driver::Tap(const json& request) {
    bool bad = false;
    const std::optional<double> x = NumberField(request, "x", bad);
    const std::optional<double> y = NumberField(request, "y", bad);
    // The second test catches one coordinate given without the other; with neither, the driver
    // picks the spot itself.
    if (bad || x.has_value() != y.has_value())
        return Error("tap: \"x\" and \"y\" are numbers, given together");
    std::optional<glm::vec2> pixel;
    if (x) {
        const glm::vec2 screen = engine::Canvas::ScreenSize();
        // The far edges count as on the screen, so x may equal the width.
        if (*x < 0 || *y < 0 || *x > screen.x || *y > screen.y)
            return Error(fmt::format("tap: (x, y) lies on the screen, 0..{} by 0..{} pixels", screen.x, screen.y));
        pixel = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
    } else {
        // A tap without coordinates is meant for the game rather than a widget, hence the search
        // for an uncovered point.
        pixel = TouchPoints::FreeSpot(*world_);
        if (!pixel) return Error("tap: widgets cover the whole screen");
    }
    // Built before the touch, because the tap may change what lies at that point.
    json reply = {{"ok", true}, {"x", pixel->x}, {"y", pixel->y}, {"hit", HitJson(*world_, *pixel)}};
    Touch(*pixel);
    return reply;
}

json Driver::Click(const json& request) {
    const auto path = request.find("path");
    if (path == request.end() || !path->is_string())
        return Error("click: \"path\" names the object, a string");
    engine::GameObject* widget = TouchPoints::Find(*world_, path->get<std::string>());
    if (!widget) return Error(fmt::format("click: no object at \"{}\"", path->get<std::string>()));
    const TouchPoints::Result touch = TouchPoints::Widget(*world_, *widget);
    if (!touch.pixel) return Error("click: " + touch.error);
    // Read before the click: the click may hide it.
    const engine::Button* button = ButtonOf(*widget);
    json reply = {{"ok", true}, {"path", widget->Path()}, {"x", touch.pixel->x}, {"y", touch.pixel->y}};
    // Left out when neither the widget nor a parent has a button, as with a slider. A button that
    // is not interactable is still touched and the reply is still ok, so callers should look at
    // this flag.
    if (button) reply["interactable"] = button->IsInteractable();
    Touch(*touch.pixel);
    return reply;
}

json Driver::Drag(const json& request) {
    bool bad = false;
    const std::optional<double> dx = NumberField(request, "dx", bad);
    const std::optional<double> dy = NumberField(request, "dy", bad);
    // One direction is enough; the missing one counts as 0.
    if (bad || (!dx && !dy)) return Error("drag: \"dx\" and/or \"dy\" are numbers (window pixels)");
    if (std::abs(dx.value_or(0.0)) > MaxDragPixels || std::abs(dy.value_or(0.0)) > MaxDragPixels)
        return Error(fmt::format("drag: \"dx\" and \"dy\" lie within {} pixels", MaxDragPixels));
    std::optional<glm::vec2> from;
    // With a path the drag starts on that widget, as for a slider; without one it starts on an
    // uncovered point.
    if (const auto path = request.find("path"); path != request.end()) {
        if (!path->is_string()) return Error("drag: \"path\" is a string");
        const TouchPoints::Result touch = TouchPoints::Widget(*world_, path->get<std::string>());
        if (!touch.pixel) return Error("drag: " + touch.error);
        from = touch.pixel;
    } else {
        from = TouchPoints::FreeSpot(*world_);
        if (!from) return Error("drag: widgets cover the whole screen");
    }
    const glm::vec2 delta(static_cast<float>(dx.value_or(0.0)), static_cast<float>(dy.value_or(0.0)));
    // Press, moves in equal parts over the frames between, release.
    constexpr int moves = DragFrames - 2;
    // The press and the release take one frame each, which is why the moves are two fewer than
    // DragFrames. With 10 moves and a dx of 200 the pointer would be 20, 40 and so on up to 200
    // pixels from the start. The last move already reaches the end point, so the release adds no
    // movement.
    input_.pointer({0, engine::PointerPhase::Down, *from});
    RunFrames(1, FrameSeconds);
    for (int i = 1; i <= moves; ++i) {
        input_.pointer(
            {0, engine::PointerPhase::Move, *from + delta * (static_cast<float>(i) / moves)});
        RunFrames(1, FrameSeconds);
    }
    input_.pointer({0, engine::PointerPhase::Up, *from + delta});
    RunFrames(1, FrameSeconds);
    return {{"ok", true}, {"x", from->x}, {"y", from->y}, {"frames", DragFrames}};
}

json Driver::Key(const json& request) {
    const auto key = request.find("key");
    if (key == request.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
        return Error("key: \"key\" names the key (\"P\", \"Space\", \"Escape\")");
    // The name is passed on unchecked; the frame after it is what lets the game read the key.
    input_.key(key->get<std::string>());
    RunFrames(1, FrameSeconds);
    return Ok();
}

json Driver::Pause(const json&) {
    app_->Pause();
    // Paused either way; the save's outcome is the caller's to know.
    if (!world_->store().LastFlushSucceeded()) {
        // The fallback text covers a failed save for which the store has no description.
        json reply = Error("pause: paused, but progress could not be saved: " +
                           world_->store().SaveProblem().value_or("the save did not finish"));
        reply["paused"] = true;
        return reply;
    }
    return {{"ok", true}, {"paused", true}};
}

json Driver::Resume(const json&) {
    app_->Resume();
    return {{"ok", true}, {"paused", false}};
}

json Driver::Quit(const json&) {
    app_->Quit();
    // Read after Quit, which makes the last save. The game has ended even when this reply is an
    // error.
    if (!world_->store().LastFlushSucceeded())
        return Error("quit: progress could not be saved: " +
                     world_->store().SaveProblem().value_or("the save did not finish"));
    return Ok();
}

json Driver::State(const json&) {
    // The snapshot is the base object and the three sections are added to it. No frame is run, so
    // the state can be read while the game is paused.
    json state = GameState::Snapshot(*world_);
    state["ui"] = UiJson(*world_);
    state["settings"] = SettingsJson(*world_);
    state["ads"] = AdsControl::Status(clients_->ads());
    return {{"ok", true}, {"state", std::move(state)}};
}

json Driver::Prefs(const json&) {
    // Made an object from the start, so an empty store is reported as {} and not as null.
    json prefs = json::object();
    for (const auto& [key, value] : world_->store().Entries()) {
        if (const auto* i = std::get_if<int32_t>(&value))
            prefs[key] = {{"type", "int"}, {"value", *i}};
        else if (const auto* f = std::get_if<float>(&value))
            prefs[key] = {{"type", "float"}, {"value", *f}};
        else
            prefs[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return {{"ok", true}, {"prefs", std::move(prefs)}};
}

json Driver::Sounds(const json&) {
    // What the scene's mixers were asked to play; headless, nothing is heard.
    auto* manager = world_->FindObjectOfType<Korvel::Audio::MixerAudioManager>();
    if (!manager) return Error("sounds: the scene has no audio manager");
    json sounds = json::array();
    // The type follows from the mixer group's path: "Music/Theme" is music, while a group without
    // the "Music/" prefix, whatever its name, is a sound.
    for (const engine::AudioMixer::Played& sound : manager->TakePlayed())
        sounds.push_back({{"key", sound.label},
                          {"type", sound.group.starts_with("Music/") ? "music" : "sound"},
                          {"loop", sound.loop},
                          {"group", sound.group},
                          {"frame", sound.frame}});
    return {{"ok", true}, {"sounds", std::move(sounds)}};
}

json Driver::Events(const json&) {
    // What the game sent, as the outbox keeps it.
    json events = json::array();
    for (const SqliteOutbox::Row& row : clients_->outbox().ReadAfter(recorders_->lastEvent)) {
        // Moves the mark past each row as it is reported, so the next request goes on from there:
        // after rows 42 and 43 it reads from above 43. The rows themselves stay in the outbox.
        recorders_->lastEvent = row.id;
        // Stored text, read back: too deep a nesting would overflow the stack
        // when the reply is printed.
        json parameters = engine::JsonShape::Of(row.parameters).TooDeep()
                              ? json(json::value_t::discarded)
                              : json::parse(row.parameters, nullptr, false);
        // Covers text nested too deeply as well as text that does not parse. The event is still
        // reported, with an empty parameter list.
        if (parameters.is_discarded()) parameters = json::array();
        events.push_back({{"name", row.name}, {"parameters", std::move(parameters)}});
    }
    json vibrations = json::array();
    for (const Korvel::Vibrate::BridgeCall& call : recorders_->vibrations->Take()) {
        json entry = {{"method", call.method}};
        // The extra fields depend on the method called; for other methods the name alone is
        // reported.
        if (call.method == "VibrateOneShot") {
            entry["milliseconds"] = call.milliseconds;
            entry["amplitude"] = call.amplitude;
        } else if (call.method == "VibratePattern") {
            entry["pattern"] = call.pattern;
            entry["amplitudes"] = call.amplitudes;
            entry["repeat"] = call.repeat;
        }
        vibrations.push_back(std::move(entry));
    }
    return {{"ok", true}, {"events", std::move(events)}, {"vibrations", std::move(vibrations)}};
}

json Driver::Ads(const json& request) {
    return AdsControl::Handle(clients_->ads(), request);
}

json Driver::List(const json& request) {
    std::vector<engine::GameObject*> children;
    const auto path = request.find("path");
    // An absent path and an empty one mean the same: the scene's root objects.
    if (path == request.end() || (path->is_string() && path->get_ref<const std::string&>().empty())) {
        children = world_->RootObjects();
    } else {
        if (!path->is_string()) return Error("list: \"path\" is a string");
        engine::GameObject* parent = TouchPoints::Find(*world_, path->get<std::string>());
        if (!parent) return Error(fmt::format("list: no object at \"{}\"", path->get<std::string>()));
        for (engine::Transform* child : parent->transform().Children())
            children.push_back(&child->gameObject());
    }
    json list = json::array();
    json reply = {{"ok", true}};
    // The clickable widgets belong to the listing of the roots; a listing below a given path
    // leaves them out.
    if (path == request.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
        reply["clickable"] = ClickableJson(*world_);
    for (const engine::GameObject* child : children) {
        // "active" is the object's own flag, while "shown" also needs its parents active: an
        // active child of an inactive parent is active but not shown. The number of children tells
        // a caller whether a deeper listing is worthwhile.
        json entry = {{"name", child->Name()},
                      {"active", child->ActiveSelf()},
                      {"shown", child->ActiveInHierarchy()},
                      {"children", child->transform().Children().size()}};
        // Looks at the object's own button only, whereas a click also considers those of its
        // parents.
        if (const auto* button = child->GetComponent<engine::Button>())
            entry["interactable"] = button->IsInteractable();
        list.push_back(std::move(entry));
    }
    reply["children"] = std::move(list);
    return reply;
}

}  // namespace stratum
