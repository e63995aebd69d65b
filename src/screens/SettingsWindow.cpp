#include "screens/SettingsWindow.h"

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "engine/app/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace stratum {
namespace {

using Korvel::Audio::AudioManager;
using Korvel::Save::SaveManager;
using Korvel::Vibrate::VibrateManager;

void Tap() { AudioManager::PlayDefault(AudioManager::TAP_BUTTON); }

void ShowIcon(const engine::Ref<engine::Image>& icon, bool on, const std::string& onSprite,
              const std::string& offSprite) {
    if (engine::Image* image = icon.Get()) image->sprite = on ? onSprite : offSprite;
}

}  // namespace

void SettingsWindow::ApplyStoredShadows(engine::Light& light, engine::LightShadows enabledType) {
    light.shadows = SaveManager::GetKey(ShadowKey, 1) == 1 ? enabledType : engine::LightShadows::None;
}

void SettingsWindow::Start() {
    const engine::Ref<SettingsWindow> self = this;
    const auto wire = [self](const engine::Ref<engine::Button>& button, void (SettingsWindow::*method)()) {
        if (engine::Button* b = button.Get()) b->onClick += [self, method] {
            if (SettingsWindow* w = self.Get()) (w->*method)();
        };
    };
    wire(buttonRate, &SettingsWindow::ButtonRate);
    wire(buttonMoreGames, &SettingsWindow::ButtonMoreGame);
    wire(buttonPrivacyPolicy, &SettingsWindow::ButtonPrivacyPolicy);
    wire(buttonSound, &SettingsWindow::ButtonSound);
    wire(buttonMusic, &SettingsWindow::ButtonMusic);
    wire(buttonVibrate, &SettingsWindow::ButtonVibrate);
    wire(buttonShadow, &SettingsWindow::ButtonShadow);
    UpdateButtonsView();
}

void SettingsWindow::UpdateButtonsView() {
    ShowIcon(iconSound, AudioManager::GetStateSound(), soundOn, soundOff);
    ShowIcon(iconMusic, AudioManager::GetStateMusic(), musicOn, musicOff);
    ShowIcon(iconVibrate, VibrateManager::IsVibrate(), vibrateOn, vibrateOff);
    ShowIcon(iconShadow, SaveManager::GetKey(ShadowKey, 1) == 1, shadowOn, shadowOff);
}

void SettingsWindow::ButtonSound() {
    Tap();
    AudioManager::SetStateSound(!AudioManager::GetStateSound());
    UpdateButtonsView();
}

void SettingsWindow::ButtonMusic() {
    Tap();
    AudioManager::SetStateMusic(!AudioManager::GetStateMusic());
    UpdateButtonsView();
}

void SettingsWindow::ButtonVibrate() {
    Tap();
    VibrateManager::ChangeVibrate();
    // Buzzes only when the switch is now on.
    VibrateManager::VibratePop();
    UpdateButtonsView();
}

void SettingsWindow::ButtonShadow() {
    Tap();
    engine::Light* light = mainLight.Get();
    if (SaveManager::GetKey(ShadowKey, 1) == 1) {
        if (light) light->shadows = engine::LightShadows::None;
        SaveManager::SetKey(ShadowKey, 0);
    } else {
        if (light) light->shadows = enabledShadowsType;
        SaveManager::SetKey(ShadowKey, 1);
    }
    UpdateButtonsView();
}

void SettingsWindow::ButtonRate() {
    Tap();
    engine::UrlOpener::Open(std::string(RateLinkPrefix) + packageIdentifier);
}

void SettingsWindow::ButtonMoreGame() {
    Tap();
    engine::UrlOpener::Open(linkMoreGamesAndroid);
}

void SettingsWindow::ButtonPrivacyPolicy() {
    Tap();
    engine::UrlOpener::Open(linkPrivacyPolicy);
}

}  // namespace stratum
