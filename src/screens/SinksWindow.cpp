/*
 * Shows the price of each money offer and passes a tap on a row to MoneySinks. Rows and offers are
 * matched by index alone, so their orders must agree.
 */
#include "screens/SinksWindow.h"

#include "core/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace stratum {

// Looks the singleton up when the Ref is empty and keeps it for later calls.
MoneySinks* SinksWindow::Sinks() {
    if (!sinks) sinks = &MoneySinks::Instance();
    return sinks.Get();
}

void SinksWindow::Start() {
    const engine::Ref<SinksWindow> self = this;
    for (size_t i = 0; i < rows.size(); ++i)
        if (engine::Button* button = rows[i].button.Get())
            button->onClick += [self, offer = MoneySinks::Offers[i]] {
                if (SinksWindow* window = self.Get()) window->ButtonBuy(offer);
            };
}

void SinksWindow::Refresh() {
    MoneySinks* s = Sinks();
    if (!s) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Number price = s->Price(MoneySinks::Offers[i]);
        if (engine::Text* text = rows[i].price.Get()) text->text = price.ToString();
    }
}

// Refreshes after the purchase, so a price it changed shows at once.
void SinksWindow::ButtonBuy(MoneySinks::Offer offer) {
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
    if (MoneySinks* s = Sinks()) s->Buy(offer);
    Refresh();
}

}  // namespace stratum
