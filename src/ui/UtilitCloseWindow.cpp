/*
 * Ties a button's click to a sound, `closeEvent` and UIManager::HideWindow.
 */
#include "ui/UtilitCloseWindow.h"

#include "core/AudioManager.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

namespace Korvel::UI {

void UtilitCloseWindow::Start() {
    engine::Button* button = buttonCloseWindow.Get();
    if (!button) return;
    const engine::Ref<UtilitCloseWindow> self(this);
    button->onClick += [self] {
        Korvel::Audio::AudioManager::PlayDefault("TapButton");
        // The Ref covers a click that comes after this component is gone.
        if (UtilitCloseWindow* own = self.Get()) own->closeEvent.Invoke();
        UIManager::HideWindow();
    };
}

}  // namespace Korvel::UI
