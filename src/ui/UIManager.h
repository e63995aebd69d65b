// The screen and window manager: which part of the UI is visible. One screen
// is current at a time; windows are dialogs over it, kept on a stack of
// which only the top one shows, with a shared dimming background behind
// them; the notification is one short message that hides by itself after
// `timeNotification` seconds of game time.
//
// Every screen, window and the notification must live under the manager's
// own object: it carries the root opacity group, and while a show or hide
// runs that group is not interactable, so no button anywhere reacts.
// Elements fade with the default opacity fade (UIDefaultAnimation, real
// time) unless they carry their own UIOverrideAnimation.
//
// Game code calls the static entry points; each forwards to the instance's
// ...Local method. Every change of screen or window broadcasts element
// states to the top bar (money view, back and settings elements), then
// OnChangeView.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Korvel::UI {

class Notification;
class UIDefaultAnimation;

class UIManager : public stratum::Singleton<UIManager> {
public:
    enum class EnTypeUI : int32_t { SCREEN = 0, WINDOW = 1, NOTIFICATION = 2 };

    // What a top-bar element looks like while a screen or window is shown.
    // Passed as an optional value: none is read as SHOW.
    class ElementState {
    public:
        enum class EnTypeShow : int32_t { SHOW = 0, HIDE = 1, CUSTOM = 2 };

        EnTypeShow ShowType = EnTypeShow::SHOW;
        engine::Color ColorElement{1.0f, 1.0f, 1.0f, 1.0f};
        std::string SpriteElement;  // atlas sprite name; empty for none

        // Chained builders: each sets one property and returns this state.
        ElementState& SetShow(EnTypeShow show);
        ElementState& SetColor(engine::Color color);
        ElementState& SetSprite(std::string sprite);

        // The show type of a state that may be missing.
        static EnTypeShow ShowOf(const ElementState* state) { return state ? state->ShowType : EnTypeShow::SHOW; }
    };

    // One entry of the window stack.
    class WindowData {
    public:
        engine::Ref<engine::GameObject> obj;
        // Broadcast whenever this window is, or becomes again, the top one.
        std::optional<ElementState> viewMoney;
    };

    using Action = std::function<void()>;
    // Subscribers receive nullptr for a missing state. The pointer lives for
    // the call only.
    using StateEvent = engine::Event<const ElementState*>;

    // Designer values.
    bool showMainScreenOnStart = true;
    engine::Ref<engine::GameObject> mainScreen;
    engine::Ref<engine::GameObject> backgroundScreen;   // carries an Image
    engine::Ref<engine::GameObject> backgroundWindows;  // dims what lies behind the windows
    engine::Ref<Notification> notification;             // may be missing
    float timeNotification = 1.0f;           // game seconds a notification stays
    float timeAnimationScreen = 0.2f;        // real seconds of a screen's show or hide
    float timeAnimationWindow = 0.2f;        // the same for windows and their background
    float timeAnimationNotification = 0.2f;  // the same for the notification
    // Real seconds after a window appears before its buttons take a press
    // (and never before its fade-in ends): taps meant for the pit are not
    // caught by a window opening under them.
    float windowPressDelay = 0.3f;

    // The pending hide timer of the notification (game time); none when idle.
    engine::TweenPtr notificationTween;
    // Found on the manager's own object at start-up.
    engine::Ref<UIDefaultAnimation> defaultAnimation;

    // Class-wide: subscribers add themselves once and are never removed, so a
    // subscriber that may be destroyed holds a Ref and checks it. Cleared
    // when a World is torn down.
    static StateEvent OnChangeViewBack;      // on every screen change
    static StateEvent OnChangeViewMoney;     // on every screen or window change
    static StateEvent OnChangeViewSettings;  // on every screen change
    // Last, after every screen or window change.
    engine::Event<> OnChangeView;

    int ExecutionOrder() const override { return -100; }
    void Awake() override;
    void Start() override;

    // Static entry points, each forwarding to the ...Local method.
    static void ShowScreen(engine::GameObject& screen, std::optional<ElementState> viewBack = std::nullopt,
                           std::optional<ElementState> viewMoney = std::nullopt,
                           std::optional<ElementState> viewSettings = std::nullopt, Action completeFunc = {});
    static void BackToMainScreen(Action completeFunc = {});
    static void ShowWindow(engine::GameObject& window, std::optional<ElementState> viewMoney = std::nullopt);
    static void HideWindow();
    // Closes `window` and no other: the top one as HideWindow does; one
    // covered by another is taken off the stack at once, where it already
    // stands hidden, and the top stays; one set aside (below) is not brought
    // back. A window on neither is left alone.
    static void HideWindow(engine::GameObject& window);
    // Closes `window` only when it is the top one: another may have come up
    // over it. Does nothing without a UIManager.
    static void HideWindowIfOnTop(engine::GameObject& window);
    static void HideAllWindows();
    // Hides every window as HideAllWindows does but keeps them, so that
    // RestoreWindows shows them again in their order: a treasure's flight
    // clears the screen without taking away a reward a window holds. A second
    // call adds the windows opened since to those already set aside.
    static void SetAsideWindows();
    // Opens again, bottom first, each window set aside that still exists and
    // is not on the stack.
    static void RestoreWindows();
    static void ShowNotification(const std::string& text, const std::string& icon = {});
    static void HideNotification();
    // True when the current screen is the main screen.
    static bool IsSelectedMainScreen();

    void ShowScreenLocal(engine::GameObject& screen, std::optional<ElementState> viewBack,
                         std::optional<ElementState> viewMoney, std::optional<ElementState> viewSettings,
                         Action completeFunc);
    void BackToMainScreenLocal(Action completeFunc);
    void ShowWindowLocal(engine::GameObject& window, std::optional<ElementState> viewMoney);
    void HideWindowLocal();
    void HideWindowLocal(engine::GameObject& window);
    void HideAllWindowsLocal();
    void SetAsideWindowsLocal();
    void RestoreWindowsLocal();
    void ShowNotificationLocal(const std::string& text, const std::string& icon);
    void HideNotificationLocal();

    // None before the first screen; never cleared afterwards.
    engine::GameObject* CurrentScreen() const { return currentScreen.Get(); }
    int GetCountWindowInStack() const { return static_cast<int>(windows.size()); }
    // The window stack, bottom first (the top window is the last).
    const std::vector<WindowData>& Windows() const { return windows; }
    const std::vector<WindowData>& SetAside() const { return setAside; }
    const std::optional<ElementState>& ViewMoneyLastScreen() const { return viewMoneyLastScreen; }
    // Real seconds of a show or hide of the given kind.
    float TimeFor(EnTypeUI kind) const;
    // Arms the window's press guard as it appears.
    void GuardPresses(engine::GameObject& window) const;

private:
    // Shows or hides an element with its own animation, else the default fade.
    void Animate(engine::GameObject& element, bool show, EnTypeUI kind, Action completion);
    void DefaultFade(engine::GameObject& element, bool show, EnTypeUI kind, Action completion);
    static void Broadcast(const StateEvent& event, const std::optional<ElementState>& state);

    engine::Ref<engine::GameObject> currentScreen;
    std::optional<ElementState> viewMoneyLastScreen;
    std::vector<WindowData> windows;
    std::vector<WindowData> setAside;  // bottom first
};

}  // namespace Korvel::UI
