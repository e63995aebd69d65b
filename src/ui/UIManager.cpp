/*
 * Decides which screen, windows and notification are visible and keeps subscribers informed.
 * Static calls go to the single instance, whose ...Local methods change the current screen or the
 * window stack, start the animations and then notify. Animate picks between an element's own
 * animation and DefaultFade, which uses the fade runner that Awake looks up. Covered windows stay
 * on the stack, hidden; closing the top one uncovers the next and sends that window's money state
 * again, or the last screen's once the stack is empty. The notification runs apart from both, on
 * its own timer.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "ui/Notification.h"
#include "ui/ScreenBackground.h"
#include "ui/UIDefaultAnimation.h"
#include "ui/UIOverrideAnimation.h"
#include "ui/WindowPressGuard.h"

namespace Korvel::UI {
namespace {

using ElementState = UIManager::ElementState;
using EnTypeShow = ElementState::EnTypeShow;

}  // namespace

UIManager::StateEvent UIManager::OnChangeViewBack;
UIManager::StateEvent UIManager::OnChangeViewMoney;
UIManager::StateEvent UIManager::OnChangeViewSettings;

namespace {

// The class-wide lists start empty in each World, so a subscriber of a torn
// down scene is never called. After the lists above in this file, so they
// exist when this runs.
[[maybe_unused]] const bool kListsResetWithWorld = (engine::World::OnReset().Subscribe([] {
                                       // The constant exists only for its initializer, which
                                       // subscribes this handler while statics are set up.
                                       // OnChangeView is not cleared here because it belongs to
                                       // the manager instance and goes with it.
                                       UIManager::OnChangeViewBack.Clear();
                                       UIManager::OnChangeViewMoney.Clear();
                                       UIManager::OnChangeViewSettings.Clear();
                                   }),
                                   true);

}  // namespace

ElementState& ElementState::SetShow(EnTypeShow show) {
    ShowType = show;
    return *this;
}

ElementState& ElementState::SetColor(engine::Color color) {
    ColorElement = color;
    return *this;
}

ElementState& ElementState::SetSprite(std::string sprite) {
    SpriteElement = std::move(sprite);
    return *this;
}

void UIManager::Awake() {
    defaultAnimation = gameObject().GetComponent<UIDefaultAnimation>();
}

void UIManager::Start() {
    if (showMainScreenOnStart) BackToMainScreen();
}

// ------------------------------------------------------------ entry points

void UIManager::ShowScreen(engine::GameObject& screen, std::optional<ElementState> viewBack,
                           std::optional<ElementState> viewMoney, std::optional<ElementState> viewSettings,
                           Action completeFunc) {
    Instance().ShowScreenLocal(screen, std::move(viewBack), std::move(viewMoney), std::move(viewSettings),
                               std::move(completeFunc));
}

void UIManager::BackToMainScreen(Action completeFunc) { Instance().BackToMainScreenLocal(std::move(completeFunc)); }

void UIManager::ShowWindow(engine::GameObject& window, std::optional<ElementState> viewMoney) {
    Instance().ShowWindowLocal(window, std::move(viewMoney));
}

void UIManager::HideWindow() { Instance().HideWindowLocal(); }

void UIManager::HideWindow(engine::GameObject& window) { Instance().HideWindowLocal(window); }

void UIManager::HideWindowIfOnTop(engine::GameObject& window) {
    if (!HasInstance()) return;
    const auto& stack = Instance().windows;
    if (!stack.empty() && stack.back().obj.Get() == &window) HideWindow();
}

void UIManager::HideAllWindows() { Instance().HideAllWindowsLocal(); }

void UIManager::SetAsideWindows() { Instance().SetAsideWindowsLocal(); }

void UIManager::RestoreWindows() { Instance().RestoreWindowsLocal(); }

void UIManager::ShowNotification(const std::string& text, const std::string& icon) {
    Instance().ShowNotificationLocal(text, icon);
}

void UIManager::HideNotification() { Instance().HideNotificationLocal(); }

bool UIManager::IsSelectedMainScreen() {
    const UIManager& manager = Instance();
    // Testing currentScreen first keeps the answer false before any screen has been shown, even
    // when mainScreen is unset as well.
    return manager.currentScreen && manager.currentScreen == manager.mainScreen;
}

// --------------------------------------------------------------- screens

void UIManager::ShowScreenLocal(engine::GameObject& screen, std::optional<ElementState> viewBack,
                                std::optional<ElementState> viewMoney, std::optional<ElementState> viewSettings,
                                Action completeFunc) {
    // Asking for the current screen again ends here: nothing is animated or broadcast, and
    // completeFunc does not run.
    if (currentScreen == &screen) return;
    const ScreenBackground* screenBackground = screen.GetComponent<ScreenBackground>();
    if (engine::GameObject* backdrop = backgroundScreen.Get()) {
        if (screenBackground) screenBackground->SetBackground(*backdrop);
        // The backdrop stands only behind screens that have a ScreenBackground. Going between two
        // such screens leaves a fully shown backdrop as it is, since a fade starts only where
        // needed; going to a screen without one hides it.
        if (UIDefaultAnimation* fades = defaultAnimation.Get())
            fades->AddProcessOfNecessity(*backdrop, screenBackground != nullptr, EnTypeUI::SCREEN);
        else
            backdrop->SetActive(screenBackground != nullptr);
    }
    if (engine::GameObject* previous = currentScreen.Get()) {
        Animate(*previous, false, EnTypeUI::SCREEN, {});
    } else if (engine::GameObject* main = mainScreen.Get(); main && main != &screen && main->ActiveSelf()) {
        // Before the first screen the main screen may already stand, active
        // since the scene was built so that it could subscribe: it goes as a
        // current screen would, or it would show under the first screen.
        Animate(*main, false, EnTypeUI::SCREEN, {});
    }
    // Set before the show starts, because without a fade runner completeFunc runs inside Animate
    // and may ask which screen is current.
    currentScreen = &screen;
    Animate(screen, true, EnTypeUI::SCREEN, std::move(completeFunc));
    // Kept so that closing the last window can put the money view back to what this screen asked
    // for.
    viewMoneyLastScreen = viewMoney;
    Broadcast(OnChangeViewBack, viewBack);
    Broadcast(OnChangeViewSettings, viewSettings);
    Broadcast(OnChangeViewMoney, viewMoney);
    OnChangeView.Invoke();
}

void UIManager::BackToMainScreenLocal(Action completeFunc) {
    HideNotification();
    engine::GameObject* main = mainScreen.Get();
    if (!main) return;
    ShowScreen(*main, ElementState().SetShow(EnTypeShow::HIDE), ElementState().SetShow(EnTypeShow::SHOW),
               ElementState().SetShow(EnTypeShow::SHOW), std::move(completeFunc));
}

// --------------------------------------------------------------- windows

void UIManager::ShowWindowLocal(engine::GameObject& window, std::optional<ElementState> viewMoney) {
    // Uses DefaultFade rather than Animate, so an override animation on the background is not
    // consulted.
    if (engine::GameObject* background = backgroundWindows.Get()) DefaultFade(*background, true, EnTypeUI::WINDOW, {});
    // The covered window is hidden but keeps its entry. Opening B over A gives the stack [A, B]
    // with only B shown; HideWindowLocal then pops B and shows A again.
    if (!windows.empty())
        if (engine::GameObject* top = windows.back().obj.Get()) Animate(*top, false, EnTypeUI::WINDOW, {});
    Animate(window, true, EnTypeUI::WINDOW, {});
    GuardPresses(window);
    windows.push_back({&window, viewMoney});
    Broadcast(OnChangeViewMoney, viewMoney);
    OnChangeView.Invoke();
}

void UIManager::GuardPresses(engine::GameObject& window) const {
    auto* guard = window.GetComponent<WindowPressGuard>();
    if (!guard) guard = &window.AddComponent<WindowPressGuard>();
    guard->minimumShownSeconds = windowPressDelay;
    guard->Arm();
}

void UIManager::HideWindowLocal() {
    if (windows.empty()) return;
    // A copy, because pop_back destroys the entry. A window destroyed in the meantime still leaves
    // the stack, only without an animation.
    const WindowData closed = windows.back();
    windows.pop_back();
    if (engine::GameObject* window = closed.obj.Get()) Animate(*window, false, EnTypeUI::WINDOW, {});
    if (windows.empty()) {
        if (engine::GameObject* background = backgroundWindows.Get())
            DefaultFade(*background, false, EnTypeUI::WINDOW, {});
        Broadcast(OnChangeViewMoney, viewMoneyLastScreen);
    } else {
        const WindowData& top = windows.back();
        if (engine::GameObject* window = top.obj.Get()) {
            // Not Animate, whose default fade starts unconditionally: AddProcessOfNecessity lets a
            // fully shown window stand and turns round a hide still running. If A is at opacity
            // 0.5 when B closes, it goes from 0.5 to 1 in half of timeAnimationWindow, 0.1 s at
            // the default 0.2.
            if (auto* own = window->GetComponent<UIOverrideAnimation>())
                own->PlayAnimationShow(timeAnimationWindow, {});
            else if (UIDefaultAnimation* fades = defaultAnimation.Get())
                fades->AddProcessOfNecessity(*window, true, EnTypeUI::WINDOW);
            else
                window->SetActive(true);
            GuardPresses(*window);
        }
        Broadcast(OnChangeViewMoney, top.viewMoney);
    }
    OnChangeView.Invoke();
}

void UIManager::HideWindowLocal(engine::GameObject& window) {
    // Done before the stack is looked at, so a window set aside is forgotten even when no window
    // is open, and RestoreWindowsLocal will not reopen it.
    std::erase_if(setAside, [&window](const WindowData& entry) { return entry.obj.Get() == &window; });
    if (windows.empty()) return;
    if (windows.back().obj.Get() == &window) {
        HideWindowLocal();
        return;
    }
    // Covered: hidden since it was covered, so it only leaves the stack.
    const auto covered = std::find_if(windows.begin(), windows.end(),
                                      [&window](const WindowData& entry) { return entry.obj.Get() == &window; });
    if (covered == windows.end()) return;
    windows.erase(covered);
    // The top window has not changed, so its money state still holds and is not sent again.
    OnChangeView.Invoke();
}

void UIManager::SetAsideWindowsLocal() {
    // Appended before HideAllWindowsLocal empties the stack. With [A, B] already set aside and C
    // open, the list becomes [A, B, C], still bottom first.
    setAside.insert(setAside.end(), windows.begin(), windows.end());
    HideAllWindowsLocal();
}

void UIManager::RestoreWindowsLocal() {
    // The member is emptied first and the loop runs on its own copy, so subscribers called by
    // ShowWindowLocal may change setAside without disturbing it.
    const std::vector<WindowData> restore = std::exchange(setAside, {});
    for (const WindowData& entry : restore) {
        engine::GameObject* window = entry.obj.Get();
        if (!window) continue;
        const bool open = std::any_of(windows.begin(), windows.end(),
                                      [window](const WindowData& open) { return open.obj.Get() == window; });
        // Each window opened here covers the one before, so the last one opened ends on top. With
        // C open and [A, B] set aside, the stack becomes [C, A, B]; a window already open keeps
        // its place.
        if (!open) ShowWindowLocal(*window, entry.viewMoney);
    }
}

void UIManager::HideAllWindowsLocal() {
    if (windows.empty()) return;
    const WindowData closed = windows.back();
    windows.pop_back();
    // Only the top window needs a hide; those below it were hidden when they were covered.
    if (engine::GameObject* window = closed.obj.Get()) Animate(*window, false, EnTypeUI::WINDOW, {});
    if (engine::GameObject* background = backgroundWindows.Get()) DefaultFade(*background, false, EnTypeUI::WINDOW, {});
    windows.clear();
    Broadcast(OnChangeViewMoney, viewMoneyLastScreen);
    OnChangeView.Invoke();
}

// ----------------------------------------------------------- notification

void UIManager::ShowNotificationLocal(const std::string& text, const std::string& icon) {
    Notification* widget = notification.Get();
    if (!widget) return;
    widget->SetContent(text, icon);
    Animate(widget->gameObject(), true, EnTypeUI::NOTIFICATION, {});
    // The replaced timer goes without its hide: the new message stays for
    // its full time rather than being hidden by the old one's cancel.
    if (engine::TweenPtr previous = std::exchange(notificationTween, nullptr); previous && previous->IsActive()) {
        previous->OnKill({});
        previous->Kill();
    }
    // Game time: the message waits while the game is paused. Its end and its
    // cancel (a level change kills every tween) both hide it.
    const engine::Ref<UIManager> self(this);
    auto hide = [self] {
        if (UIManager* manager = self.Get()) manager->HideNotificationLocal();
    };
    // With timeNotification at 1, a message at 0 s followed by another at 0.6 s is hidden at 1.6
    // s, not at 1.
    notificationTween = engine::Tweens::DelayedCall(timeNotification, hide);
    notificationTween->OnKill(hide);
}

void UIManager::HideNotificationLocal() {
    Notification* widget = notification.Get();
    if (!widget) return;
    Animate(widget->gameObject(), false, EnTypeUI::NOTIFICATION, {});
}

// ------------------------------------------------------------------ helpers

float UIManager::TimeFor(EnTypeUI kind) const {
    switch (kind) {
        case EnTypeUI::SCREEN: return timeAnimationScreen;
        case EnTypeUI::WINDOW: return timeAnimationWindow;
        case EnTypeUI::NOTIFICATION: return timeAnimationNotification;
    }
    return timeAnimationScreen;
}

// PlayAnimationHide takes no completion, so with an override animation a completion given to a
// hide is dropped; the hides in this file pass an empty one.
void UIManager::Animate(engine::GameObject& element, bool show, EnTypeUI kind, Action completion) {
    if (auto* own = element.GetComponent<UIOverrideAnimation>()) {
        if (show)
            own->PlayAnimationShow(TimeFor(kind), std::move(completion));
        else
            own->PlayAnimationHide(TimeFor(kind));
        return;
    }
    DefaultFade(element, show, kind, std::move(completion));
}

void UIManager::DefaultFade(engine::GameObject& element, bool show, EnTypeUI kind, Action completion) {
    if (UIDefaultAnimation* fades = defaultAnimation.Get()) {
        fades->AddProcess(element, show, kind, std::move(completion));
        return;
    }
    // A manager made without its fade runner (a bare host): switch at once.
    element.SetActive(show);
    // Runs inside the call, so in ShowScreenLocal it comes before the broadcasts, whereas a fade
    // runs it in a later frame.
    if (completion) completion();
}

void UIManager::Broadcast(const StateEvent& event, const std::optional<ElementState>& state) {
    if (event.Count() == 0) return;
    event.Invoke(state ? &*state : nullptr);
}

}  // namespace Korvel::UI
