#include "screens/ShortcutKeys.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/BackKey.h"
#include "ui/UIManager.h"

namespace stratum {

using Korvel::UI::UIManager;

const std::vector<ShortcutKeys::Binding>& ShortcutKeys::Bindings() {
    static const std::vector<Binding> bindings{
        {{"1", "PadX"}, {"buttonProfit", "buttonDamage"}},
        {{"2", "PadY"}, {"buttonSpeed", "buttonStamina"}},
        {{"3", "PadA"}, {"buttonWorker", "buttonCriticalChance", "buttonNextLevel"}},
        {{"U", "PadStart"}, {"buttonUpgradeWindow"}},
        {{"W", "PadRightShoulder"}, {"buttonWake"}},
        {{"Return", "Keypad Enter"}, {"buttonNextLevel"}},
    };
    return bindings;
}

engine::Button* ShortcutKeys::Target(const std::string& key) {
    if (!UIManager::HasInstance()) return nullptr;
    UIManager& ui = UIManager::Instance();
    // While a show or hide runs no button reacts, so neither does a key.
    if (!engine::CanvasGroup::EffectiveInteractable(ui.gameObject())) return nullptr;
    // A window covers the screen behind it, as it does for the pointer.
    engine::GameObject* top = ui.GetCountWindowInStack() > 0 ? ui.Windows().back().obj.Get() : ui.CurrentScreen();
    if (!top) return nullptr;
    for (const Binding& binding : Bindings()) {
        if (std::find(binding.keys.begin(), binding.keys.end(), key) == binding.keys.end()) continue;
        for (const std::string& name : binding.buttons)
            // A button switched off takes the press and refuses it, as it does a click.
            if (engine::Button* button = BackKey::FindButton(*top, name.c_str())) return button;
    }
    return nullptr;
}

void ShortcutKeys::Update() {
    if (!engine::Input::AnyKeyDown()) return;
    for (const Binding& binding : Bindings())
        for (const std::string& key : binding.keys)
            if (engine::Input::GetKeyDown(key))
                if (engine::Button* button = Target(key)) button->Click();
}

}  // namespace stratum
