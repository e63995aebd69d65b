#include "run/TouchPoints.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

// The component that takes the object's touches: its own handler or its
// nearest parent's, as the event system routes them.
const engine::Component* HandlerOf(const engine::GameObject* object) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (c->IsAlive() && c->Enabled() && dynamic_cast<const engine::PointerHandler*>(c.get()))
                return c.get();
    return nullptr;
}

// The outermost canvas above the object (or on it): the one that maps it to the screen.
const engine::Canvas* RootCanvasOf(const engine::GameObject& object) {
    const engine::Canvas* root = nullptr;
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>();
            canvas && canvas->IsActiveAndEnabled())
            root = canvas;
    return root;
}

// Why a touch on `widget` would do nothing although it reaches it, or empty
// when it would react: a disabled button, or an opacity group above that is
// not interactable (the UI's root while a show or hide runs).
std::string WhyNoReaction(const engine::GameObject& widget, const engine::Component* handler) {
    if (const auto* button = dynamic_cast<const engine::Button*>(handler); button && !button->interactable)
        return fmt::format("\"{}\" does not react: the button is disabled", button->gameObject().Path());
    for (const engine::Transform* t = &widget.transform(); t; t = t->Parent()) {
        const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>();
        if (!group || !group->Enabled() || group->interactable) continue;
        if (t->gameObject().GetComponent<Korvel::UI::UIManager>())
            return fmt::format("\"{}\" does not react: a screen or window is still fading in or out",
                               widget.Path());
        return fmt::format("\"{}\" does not react: \"{}\" is not interactable", widget.Path(),
                           t->gameObject().Path());
    }
    return {};
}

// The object named `first` at or below `t`, depth first, whose descendants
// continue the path with `rest`.
engine::GameObject* FindBelow(engine::Transform& t, std::string_view first, std::string_view rest) {
    if (t.gameObject().Name() == first) {
        engine::Transform* at = &t;
        std::string_view left = rest;
        while (at && !left.empty()) {
            const size_t next = left.find('/');
            at = at->Find(left.substr(0, next));
            left = next == std::string_view::npos ? std::string_view() : left.substr(next + 1);
        }
        if (at) return &at->gameObject();
    }
    for (engine::Transform* child : t.Children())
        if (engine::GameObject* found = FindBelow(*child, first, rest)) return found;
    return nullptr;
}

// Whether `object` answers `path`: its name is the path's last part and its
// parents' names the parts before, up to the first.
bool Answers(const engine::GameObject& object, std::string_view path) {
    const engine::Transform* t = &object.transform();
    while (t) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (t->gameObject().Name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        t = t->Parent();
    }
    return false;
}

// The last object found for each path: the bot asks for the same few buttons
// every turn, and a search that finds none walks the whole scene.
struct Found {
    const engine::World* world = nullptr;
    engine::Ref<engine::GameObject> object;
};
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
thread_local std::unordered_map<std::string, Found, PathHash, std::equal_to<>> found;

engine::GameObject* Search(engine::World& world, std::string_view path) {
    if (engine::GameObject* object = world.Find(path)) return object;
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (engine::GameObject* root : world.RootObjects())
        if (engine::GameObject* below = FindBelow(root->transform(), first, rest)) return below;
    return nullptr;
}

}  // namespace

engine::GameObject* TouchPoints::Find(engine::World& world, std::string_view path) {
    const auto it = found.find(path);
    if (it != found.end()) {
        engine::GameObject* held = it->second.object.Get();
        if (held && it->second.world == &world && Answers(*held, path)) return held;
    }
    engine::GameObject* object = Search(world, path);
    if (object) found.insert_or_assign(std::string(path), Found{&world, object});
    return object;
}

TouchPoints::Result TouchPoints::Widget(engine::World& world, std::string_view path) {
    engine::GameObject* object = Find(world, path);
    if (!object) return {std::nullopt, fmt::format("no object at \"{}\"", path)};
    return Widget(world, *object);
}

TouchPoints::Result TouchPoints::Widget(engine::World& world, engine::GameObject& widget) {
    // Only a refusal names the widget; the path is built for that alone.
    const auto path = [&widget] { return widget.Path(); };
    if (!widget.ActiveInHierarchy()) return {std::nullopt, fmt::format("\"{}\" is not shown", path())};
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = RootCanvasOf(widget);
    if (!rect || !canvas) return {std::nullopt, fmt::format("\"{}\" is not a UI element", path())};

    const glm::vec2 pixel = canvas->CanvasToScreen(rect->CanvasRect().Center());
    const glm::vec2 screen = engine::Canvas::ScreenSize();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x > screen.x || pixel.y > screen.y)
        return {std::nullopt, fmt::format("\"{}\" lies off the screen", path())};

    const engine::GameObject* hit = engine::EventSystem::Raycast(world, pixel);
    const engine::Component* handler = HandlerOf(&widget);
    if (!hit) return {std::nullopt, fmt::format("\"{}\" takes no touches", path())};
    if (HandlerOf(hit) != handler || !handler)
        return {std::nullopt, fmt::format("\"{}\" is covered by \"{}\"", path(), hit->Path())};
    if (engine::CanvasGroup::EffectiveAlpha(widget) <= 0.0f)
        return {std::nullopt, fmt::format("\"{}\" is transparent", path())};
    if (std::string why = WhyNoReaction(widget, handler); !why.empty()) return {std::nullopt, std::move(why)};
    return {pixel, {}};
}

std::optional<glm::vec2> TouchPoints::FreeSpot(engine::World& world) {
    // Over the pit first, away from the bars at the top and the bottom.
    constexpr std::array<float, 7> rows{0.6f, 0.4f, 0.7f, 0.3f, 0.5f, 0.8f, 0.2f};
    constexpr std::array<float, 3> columns{0.5f, 0.25f, 0.75f};
    const glm::vec2 screen = engine::Canvas::ScreenSize();
    for (float row : rows)
        for (float column : columns) {
            const glm::vec2 pixel{column * screen.x, row * screen.y};
            if (!engine::EventSystem::Raycast(world, pixel)) return pixel;
        }
    return std::nullopt;
}

}  // namespace stratum
