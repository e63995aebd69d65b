/*
 * Connects the window's controls to the audio, vibration, save and preference services and shows
 * their state. Start hooks each control to a method; a toggle or slider method changes one setting
 * through its service, then calls UpdateButtonsView, which reads the settings back and redraws
 * icons, sliders and labels. The window keeps no copy of a setting, so a change must reach its
 * service before the refresh. The three link buttons open a page and refresh nothing.
 */
#include "screens/SettingsWindow.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "engine/app/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "screens/StoredPreferences.h"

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

void ShowText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

// With volume 0.5 and `on` false the label reads "Sound volume: 50 % (muted)": muting leaves the
// volume itself in view.
void ShowVolume(const engine::Ref<engine::Scrollbar>& slider, const engine::Ref<engine::Text>& label,
                const char* what, float volume, bool on) {
    // Set without notifying: a notification would call the slider's handler, which refreshes the
    // view and would come back here.
    if (engine::Scrollbar* s = slider.Get()) s->SetValueWithoutNotify(volume);
    // Rounded, not cut off: a product of 28.999 shows 29, where a bare cast would show 28.
    const int percent = static_cast<int>(std::lround(volume * 100.0f));
    ShowText(label, on ? fmt::format("{} volume: {} %", what, percent)
                       : fmt::format("{} volume: {} % (muted)", what, percent));
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// The test for exactly 1 has to match the ones in UpdateButtonsView and ButtonShadow. A stored 2
// gives no shadows here, the off icon there, and the next tap turns shadows on.
void SettingsWindow::ApplyStoredShadows(engine::Light& light, engine::LightShadows enabledType) {
    light.shadows = SaveManager::GetKey(ShadowKey, 1) == 1 ? enabledType : engine::LightShadows::None;
}

// Must run once per window: += adds handlers, so after a second run one tap would flip a toggle
// twice and leave it unchanged.
void SettingsWindow::Start() {
    const engine::Ref<SettingsWindow> self = this;
    const auto wire = [self](const engine::Ref<engine::Button>& button, void (SettingsWindow::*method)()) {
        // The handler holds a Ref, not `this`, and looks the window up at each click, so a click
        // after the window is gone does nothing.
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
    wire(buttonTextSize, &SettingsWindow::ButtonTextSize);
    wire(toggleReducedMotion, &SettingsWindow::ToggleReducedMotion);
    wire(toggleSoundWhileHidden, &SettingsWindow::ToggleSoundWhileHidden);
    const auto slide = [self](const engine::Ref<engine::Scrollbar>& slider, void (SettingsWindow::*method)(float)) {
        if (engine::Scrollbar* s = slider.Get()) s->onValueChanged += [self, method](float value) {
            if (SettingsWindow* w = self.Get()) (w->*method)(value);
        };
    };
    slide(sliderSoundVolume, &SettingsWindow::SliderSoundVolume);
    slide(sliderMusicVolume, &SettingsWindow::SliderMusicVolume);
    // Shows the stored state at once; until this call the controls still have whatever they were
    // built with.
    UpdateButtonsView();
}

void SettingsWindow::UpdateButtonsView() {
    ShowIcon(iconSound, AudioManager::GetStateSound(), soundOn, soundOff);
    ShowIcon(iconMusic, AudioManager::GetStateMusic(), musicOn, musicOff);
    ShowIcon(iconVibrate, VibrateManager::IsVibrate(), vibrateOn, vibrateOff);
    ShowIcon(iconShadow, SaveManager::GetKey(ShadowKey, 1) == 1, shadowOn, shadowOff);
    ShowVolume(sliderSoundVolume, labelSoundVolume, "Sound", AudioManager::GetVolumeSound(),
               AudioManager::GetStateSound());
    ShowVolume(sliderMusicVolume, labelMusicVolume, "Music", AudioManager::GetVolumeMusic(),
               AudioManager::GetStateMusic());
    ShowText(labelTextSize, fmt::format("Text size: {} %", StoredPreferences::TextSizePercent()));
    ShowText(labelReducedMotion, fmt::format("Reduced motion: {}", OnOff(StoredPreferences::ReducedMotion())));
    ShowText(labelSoundWhileHidden,
             fmt::format("Sound in background: {}", OnOff(AudioManager::GetStateWhileHidden())));
}

void SettingsWindow::SliderSoundVolume(float volume) {
    AudioManager::SetVolumeSound(volume);
    UpdateButtonsView();
}

void SettingsWindow::SliderMusicVolume(float volume) {
    AudioManager::SetVolumeMusic(volume);
    UpdateButtonsView();
}

void SettingsWindow::ButtonTextSize() {
    Tap();
    StoredPreferences::SetTextSizePercent(StoredPreferences::NextTextSize());
    UpdateButtonsView();
}

void SettingsWindow::ToggleReducedMotion() {
    Tap();
    StoredPreferences::SetReducedMotion(!StoredPreferences::ReducedMotion());
    UpdateButtonsView();
}

void SettingsWindow::ToggleSoundWhileHidden() {
    Tap();
    AudioManager::SetStateWhileHidden(!AudioManager::GetStateWhileHidden());
    UpdateButtonsView();
}

// The tap sound is requested before the flip, so it is played under the old sound state.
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
    // Has to come before the pop, which goes by the new state.
    VibrateManager::ChangeVibrate();
    // Buzzes only when the switch is now on.
    VibrateManager::VibratePop();
    UpdateButtonsView();
}

// The choice is saved even when there is no light to change; the light and the stored key are set
// together so that they agree.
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
    // The prefix is a string_view and needs the conversion before it can be joined to a
    // std::string. The identifier is read at the tap, so it may be filled in after Start.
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
