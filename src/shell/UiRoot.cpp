#include "shell/UiRoot.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ScreenWidgets.h"
#include "ui/Notification.h"
#include "ui/UIDefaultAnimation.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

constexpr const char* kScreens = "Screens";
constexpr const char* kWindows = "Windows";

engine::GameObject& Layer(engine::GameObject& root, const char* name) {
    return engine::GameObject::Create(name, &root.transform());
}

// A full-screen picture, hidden until the manager shows it.
engine::GameObject& Backdrop(engine::GameObject& layer, const char* name, engine::Color color) {
    engine::GameObject& o = engine::GameObject::Create(name, &layer.transform());
    o.AddComponent<engine::RectTransform>().Stretch();
    o.AddComponent<engine::Image>().color = color;
    o.SetActive(false);
    return o;
}

engine::GameObject* Child(Korvel::UI::UIManager& manager, const char* name) {
    for (engine::Transform* child : manager.transform().Children())
        if (child->gameObject().Name() == name) return &child->gameObject();
    return nullptr;
}

}  // namespace

Korvel::UI::UIManager& UiRoot::Create() {
    engine::GameObject& root = engine::GameObject::Create("UI");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();
    // Before the manager, which finds them when it starts up.
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<Korvel::UI::UIDefaultAnimation>();
    auto& manager = root.AddComponent<Korvel::UI::UIManager>();

    engine::GameObject& screens = Layer(root, kScreens);
    manager.backgroundScreen = &Backdrop(screens, "backgroundScreen", {0.96f, 0.93f, 0.86f, 1.0f});
    engine::GameObject& windows = Layer(root, kWindows);
    // Takes the touches that miss the window: what lies behind waits.
    manager.backgroundWindows = &Backdrop(windows, "backgroundWindows", {0.05f, 0.06f, 0.12f, 0.6f});

    // A dark pill under the top bar, white text, one icon at its left. Opaque:
    // whatever it lies over must not read through its message.
    engine::GameObject& note = engine::GameObject::Create("Notification", &root.transform());
    note.AddComponent<engine::RectTransform>().Anchor({0.5f, 1.0f}, {860, 130}, {0, -330});
    ScreenWidgets::AddImage(note, "pill", {0.16f, 0.14f, 0.2f, 1.0f}, true).raycastTarget = false;
    auto& widget = note.AddComponent<Korvel::UI::Notification>();
    engine::GameObject& text = engine::GameObject::Create("text", &note.transform());
    // Inset alike on both sides, so a message without its icon stays centred.
    text.AddComponent<engine::RectTransform>().Stretch({110, 0}, {110, 0});
    widget.textView = &ScreenWidgets::AddText(text, "", 52.0f, ScreenWidgets::White);
    engine::GameObject& icon = engine::GameObject::Create("icon", &note.transform());
    icon.AddComponent<engine::RectTransform>().Anchor({0.0f, 0.5f}, {84, 84}, {40, 0});
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.raycastTarget = false;
    widget.iconsViews.push_back(&iconImage);
    note.SetActive(false);
    manager.notification = &widget;
    return manager;
}

engine::GameObject& UiRoot::Screens(Korvel::UI::UIManager& manager) { return *Child(manager, kScreens); }

engine::GameObject& UiRoot::Windows(Korvel::UI::UIManager& manager) { return *Child(manager, kWindows); }

}  // namespace stratum
