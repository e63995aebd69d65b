/*
 * Wires a button at Start to play a tap sound and ask UIManager for the main screen; completeEvent
 * fires from the completion action, provided this component still exists by then.
 */
#include "ui/UtilitBackToMainScreen.h"

#include "core/AudioManager.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

namespace Korvel::UI {

void UtilitBackToMainScreen::Start() {
    engine::Button* button = buttonBackToMainScreen.Get();
    if (!button) return;
    const engine::Ref<UtilitBackToMainScreen> self(this);
    button->onClick += [self] {
        Korvel::Audio::AudioManager::PlayDefault("TapButton");
        // Runs when the main screen's show has ended.
        UIManager::BackToMainScreen([self] {
            if (UtilitBackToMainScreen* own = self.Get()) own->completeEvent.Invoke();
        });
    };
}

}  // namespace Korvel::UI
