/*
 * Shows what a fresh start would give and takes it on a button press. Refresh reads the figures
 * from FreshStart on enable and every frame, so texts and button follow its state while the window
 * is open.
 */
#include "screens/FreshStartWindow.h"

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "economy/FreshStart.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace stratum {

// The found object is kept in the field; while none is found, each call searches again.
FreshStart* FreshStartWindow::Fresh() {
    if (!freshStart) freshStart = engine::FindObjectOfType<FreshStart>();
    return freshStart.Get();
}

void FreshStartWindow::Start() {
    const engine::Ref<FreshStartWindow> self = this;
    if (engine::Button* trade = buttonTrade.Get()) trade->onClick += [self] {
        if (self) self->ButtonTrade();
    };
}

void FreshStartWindow::Refresh() {
    const FreshStart* fresh = Fresh();
    if (!fresh) return;
    const float offer = fresh->Offer();
    // Two decimals: an offer of 1.5 reads "x1.50".
    if (engine::Text* text = offerView.Get()) text->text = fmt::format("x{:.2f}", offer);
    if (engine::Text* text = lastingView.Get())
        text->text = fmt::format("Lasting profit x{:.2f} -> x{:.2f}", fresh->Multiplier(), fresh->Offered());
    if (engine::Button* trade = buttonTrade.Get()) trade->interactable = fresh->CanTake();
}

void FreshStartWindow::ButtonTrade() {
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
    FreshStart* fresh = Fresh();
    // A refused trade leaves the window open; only one that went through closes it.
    if (!fresh || !fresh->Take()) return;
    Korvel::UI::UIManager::HideWindowIfOnTop(gameObject());
}

}  // namespace stratum
