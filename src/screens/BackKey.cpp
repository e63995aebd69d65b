/*
 * Turns one press of Escape or PadB into a click on a button found by name, so the press runs that
 * button's own handlers. An open window takes the press before the screen beneath it. UIManager's
 * direct hide or return call serves only where no such button is found.
 */
#include "screens/BackKey.h"

#include <cstring>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIManager.h"

namespace stratum {

using Korvel::UI::UIManager;

// Depth first, parent before children. An inactive object ends the search of its whole branch,
// while a matching name without a Button does not stop it.
engine::Button* BackKey::FindButton(engine::GameObject& root, const char* name) {
    if (!root.ActiveInHierarchy()) return nullptr;
    if (root.Name() == name)
        if (auto* button = root.GetComponent<engine::Button>()) return button;
    for (engine::Transform* child : root.transform().Children())
        if (engine::Button* found = FindButton(child->gameObject(), name)) return found;
    return nullptr;
}

void BackKey::Update() {
    // A controller's B is the back key too.
    if (!engine::Input::AnyKeyDown()) return;
    if (engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("PadB")) Press();
}

void BackKey::Press() {
    if (!UIManager::HasInstance()) return;
    UIManager& ui = UIManager::Instance();
    // While a show or hide runs no button reacts, so neither does this.
    if (!engine::CanvasGroup::EffectiveInteractable(ui.gameObject())) return;

    if (ui.GetCountWindowInStack() > 0) {
        engine::GameObject* top = ui.Windows().back().obj.Get();
        if (engine::Button* close = top ? FindButton(*top, CloseButtonName) : nullptr) {
            close->Click();
        } else {
            UIManager::HideWindow();
        }
        // One press closes at most one window and never also leaves the screen.
        return;
    }
    engine::GameObject* screen = ui.CurrentScreen();
    if (!screen || screen == ui.mainScreen.Get()) return;
    for (const auto& stays : staysOnScreens)
        if (stays.Get() == screen) return;
    if (engine::Button* back = FindButton(*screen, BackButtonName)) {
        back->Click();
    } else {
        UIManager::BackToMainScreen();
    }
}

}  // namespace stratum
